// Compiles the JSON lines schema under ajv with strict mode on and checks
// every line of a JSON lines file against it.
//
//   node ajv_pruefung.js SCHEMA LINES
//
// Prints each fault and exits 1 when there is one; ajv is found through
// NODE_PATH (installed by npm ci from package-lock.json beside this file).
'use strict';
const fs = require('fs');
const Ajv = require('ajv');

function main() {
  const [schemaPfad, zeilenPfad] = process.argv.slice(2);
  const schema = JSON.parse(fs.readFileSync(schemaPfad, 'utf8'));
  // strict: unknown keywords, ignored keywords, required properties that no
  // schema defines and unions of types are all errors at compile time.
  const ajv = new Ajv({strict: true, allErrors: true});
  let pruefe;
  try {
    pruefe = ajv.compile(schema);
  } catch (e) {
    console.log('the schema does not compile under strict ajv: ' + e.message);
    return 1;
  }
  let zeilen = 0;
  let fehler = 0;
  for (const zeile of fs.readFileSync(zeilenPfad, 'utf8').split('\n')) {
    if (zeile === '') continue;
    zeilen += 1;
    if (!pruefe(JSON.parse(zeile))) {
      fehler += 1;
      console.log(ajv.errorsText(pruefe.errors) + '\n  in ' + zeile.slice(0, 300));
    }
  }
  console.log('ajv: ' + zeilen + ' lines checked, ' + fehler + ' faults');
  return fehler > 0 || zeilen === 0 ? 1 : 0;
}

process.exitCode = main();
