// The form page of `tavo serve` in a real browser: choose a return, type it,
// see the findings beside their fields, load a case file, save the case and
// download the PDF. Starts its own server on a free loopback port and stops
// it at the end.
//
//   node formular_test.js TAVO EXAMPLES_DIR OUTPUT_DIR
//
// CHROMIUM names the browser (default: chromium on PATH). playwright-core
// comes from NODE_PATH (the build tree's node_modules).
"use strict";

const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { chromium } = require("playwright-core");

const [tavo, beispiele, ausgabe] = process.argv.slice(2);
const SCHRITT_MS = 30000;

function findeChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const kandidat = path.join(dir, "chromium");
    if (fs.existsSync(kandidat)) return kandidat;
  }
  return "/usr/bin/chromium";
}

// Starts `tavo serve --port 0` and resolves with its address.
function starteServer() {
  const server = spawn(tavo, ["serve", "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let gelesen = "";
    const zeit = setTimeout(() => reject(new Error("tavo serve printed no address")), SCHRITT_MS);
    server.on("exit", (code) => reject(new Error("tavo serve ended with " + code)));
    server.stdout.on("data", (teil) => {
      gelesen += teil;
      const treffer = /http:\/\/127\.0\.0\.1:\d+\//.exec(gelesen);
      if (treffer) {
        clearTimeout(zeit);
        resolve({ server, adresse: treffer[0] });
      }
    });
  });
}

async function warteAufStatus(seite, text) {
  await seite.waitForFunction((t) => document.getElementById("status").textContent.includes(t),
                              text, { timeout: SCHRITT_MS });
}

// The finding with `key` in the row of field `feld`.
function befundBei(seite, feld, key) {
  return seite.locator(`.zeile:has(#feld-${feld}) li[data-feld="${feld}"][data-key="${key}"]`);
}

async function tippe(seite, feld, wert) {
  await seite.fill(`#feld-${feld}`, wert);
}

async function main() {
  fs.mkdirSync(ausgabe, { recursive: true });
  const { server, adresse } = await starteServer();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  const profil = fs.mkdtempSync(path.join(ausgabe, "profil-"));
  const browser = await chromium.launchPersistentContext(profil, {
    executablePath: findeChromium(), args, acceptDownloads: true,
    viewport: { width: 1100, height: 1000 } });
  const fehler = [];
  try {
    const seite = browser.pages()[0] || await browser.newPage();
    seite.on("pageerror", (e) => fehler.push(e.message));
    // Answers of 400 to a case not yet complete are the page's business;
    // script errors are not.
    seite.on("console", (m) => {
      if (m.type() === "error" && !m.text().startsWith("Failed to load resource")) fehler.push(m.text());
    });
    await seite.goto(adresse);

    // Unsupported kinds and years cannot be chosen: only 57 and 58, 2008 to 2013.
    const arten = await seite.$$eval("#unterfallart option", (o) => o.map((x) => x.value));
    assert.deepEqual(arten.sort(), ["57", "58"]);
    const jahre = await seite.$$eval("#jahr option", (o) => o.map((x) => x.value));
    assert.deepEqual(jahre, ["2008", "2009", "2010", "2011", "2012", "2013"]);

    await seite.selectOption("#unterfallart", "58");
    await seite.selectOption("#jahr", "2011");
    await seite.selectOption("#zeitraum", "03");
    await seite.waitForSelector("#feld-83", { timeout: SCHRITT_MS });
    // Inputs follow the field information: whole euros, cent amounts, check boxes.
    assert.equal(await seite.getAttribute("#feld-35", "data-art"), "euro");
    assert.equal(await seite.getAttribute("#feld-83", "data-art"), "betrag");
    assert.equal(await seite.getAttribute("#feld-10", "type"), "checkbox");

    // A typical return: no finding.
    await seite.fill("#finanzamt", "2801");
    await seite.fill("#version", "201101");
    await tippe(seite, "09", "12345");
    await tippe(seite, "35", "1000");
    await tippe(seite, "36", "190.00");
    await tippe(seite, "83", "190.00");
    await warteAufStatus(seite, "Keine Befunde");
    assert.deepEqual(await seite.locator("#formular li, #gesamt li").allTextContents(), []);
    // Kz 83 recomputed beside it as the person types, with the difference.
    assert.match(await seite.textContent("#rechnung-83"), /berechnet 190,00 EUR, stimmt/);
    await tippe(seite, "83", "180.00");
    await befundBei(seite, "83", "Rechnung_Kz83_Abweichung").waitFor({ timeout: SCHRITT_MS });
    assert.match(await seite.textContent("#rechnung-83"), /Differenz -10,00 EUR/);

    // A decimal comma in Kz 83: the message beside Kz 83.
    await tippe(seite, "83", "1900,00");
    await befundBei(seite, "83", "Kennzahl_Dezimalpunkt_fehlt").waitFor({ timeout: SCHRITT_MS });
    assert.match(await befundBei(seite, "83", "Kennzahl_Dezimalpunkt_fehlt").textContent(),
                 /Dezimalpunkt/);
    // The findings beside Kz 83 in the middle of the picture; the whole
    // form in a second one.
    await seite.evaluate(() => document.getElementById("feld-83").scrollIntoView({ block: "center" }));
    await seite.screenshot({ path: path.join(ausgabe, "formular.png") });
    await seite.screenshot({ path: path.join(ausgabe, "formular-ganz.png"), fullPage: true });

    // Kz 83 removed: the mandatory message beside it, the comma message gone.
    // (The mandatory message stands beside 83 already: a value that is not
    // an amount does not count as present.)
    await tippe(seite, "83", "");
    await befundBei(seite, "83", "Kennzahl_Dezimalpunkt_fehlt").waitFor({
      state: "detached", timeout: SCHRITT_MS });
    assert.match(await befundBei(seite, "83", "Kennzahl_Pflicht_fehlt").textContent(),
                 /Pflichtkennzahl nicht vorhanden/);

    // Save the form as a case file: the case as typed.
    await tippe(seite, "83", "190.00");
    await warteAufStatus(seite, "Keine Befunde");
    const [gespeichert] = await Promise.all([
      seite.waitForEvent("download", { timeout: SCHRITT_MS }), seite.click("#speichern")]);
    const fallDatei = fs.readFileSync(await gespeichert.path(), "utf8");
    assert.match(fallDatei, /<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">/);
    assert.match(fallDatei, /<Feld name="83">190\.00<\/Feld>/);

    // The PDF of the print engine, checked by its text.
    const [pdf] = await Promise.all([
      seite.waitForEvent("download", { timeout: SCHRITT_MS }), seite.click("#drucken")]);
    const pdfPfad = path.join(ausgabe, "formular.pdf");
    await pdf.saveAs(pdfPfad);
    assert.equal(fs.readFileSync(pdfPfad).subarray(0, 5).toString(), "%PDF-");
    const pdfText = execFileSync("pdftotext", [pdfPfad, "-"], { encoding: "utf8" });
    assert.match(pdfText, /Umsatzsteuer-Voranmeldung/);
    // Amounts stand in their euro and cent boxes.
    assert.match(pdfText, /\b190 00\b/);
    assert.match(pdfText, /\b1\.000\b/);

    // A file of many cases: a table of their results, like validate.
    await seite.setInputFiles("#datei", path.join(beispiele, "typische_fehler.xml"));
    await seite.waitForSelector("#ergebnisse:not([hidden]) tbody tr", { timeout: SCHRITT_MS });
    const zeilen = seite.locator("#ergebnisse-zeilen tr");
    assert.equal(await zeilen.count(), 8);
    assert.match(await zeilen.nth(0).textContent(), /Kennzahl_Dezimalpunkt_fehlt/);
    assert.match(await zeilen.nth(6).textContent(), /Eingabefehler/);
    assert.match(await zeilen.nth(7).textContent(), /appears twice/);

    // A file of one case fills the form (and is checked, the host's sum too).
    await seite.setInputFiles("#datei", path.join(beispiele, "ustva_monat_2011.xml"));
    await seite.waitForFunction(() => document.getElementById("feld-81").value === "10000",
                                null, { timeout: SCHRITT_MS });
    assert.equal(await seite.inputValue("#feld-66"), "1500.00");
    assert.equal(await seite.inputValue("#feld-35"), "");
    await warteAufStatus(seite, "Keine Befunde");
    assert.match(await seite.textContent("#rechnung-83"), /berechnet 540,00 EUR, stimmt/);

    assert.deepEqual(fehler, [], "the page reported errors");
  } finally {
    await browser.close();
    fs.rmSync(profil, { recursive: true, force: true });
    // tavo serve stops cleanly on SIGTERM (a sanitizer's report at exit
    // would show as another status).
    const ende = new Promise((resolve) => server.on("exit", (code, signal) => resolve({ code, signal })));
    server.kill("SIGTERM");
    const { code, signal } = await ende;
    assert.equal(code, 0, "tavo serve ended with status " + code + ", signal " + signal);
  }
  console.log("browser test passed; screenshot in " + path.join(ausgabe, "formular.png"));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
