// The form page of `tavo serve` in a real browser: choose a return, type it
// the German way, see the findings beside their fields and the amounts the
// print computes, reach everything by keyboard, load a case file, switch
// kinds, save the case and download the PDF, at a wide and a narrow width.
// Starts its own server on a free loopback port and stops it at the end.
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

// Typed and left, as a person does: the page then shows the value its way.
async function tippeUndVerlasse(seite, feld, wert) {
  await seite.fill(`#feld-${feld}`, wert);
  await seite.dispatchEvent(`#feld-${feld}`, "change");
}

async function warteAufText(seite, selektor, muster) {
  await seite.waitForFunction(([s, m]) => {
    const e = document.querySelector(s);
    return e !== null && new RegExp(m).test(e.textContent);
  }, [selektor, muster.source], { timeout: SCHRITT_MS });
}

// The ids of the controls Tab reaches, in order, starting after `vonId`.
async function tabFolge(seite, vonId, anzahl) {
  await seite.focus("#" + vonId);
  const folge = [];
  for (let i = 0; i < anzahl; ++i) {
    await seite.keyboard.press("Tab");
    folge.push(await seite.evaluate(() => document.activeElement.id));
  }
  return folge;
}

async function main() {
  fs.mkdirSync(ausgabe, { recursive: true });
  const { server, adresse } = await starteServer();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  const profil = fs.mkdtempSync(path.join(ausgabe, "profil-"));
  const browser = await chromium.launchPersistentContext(profil, {
    executablePath: findeChromium(), args, acceptDownloads: true,
    viewport: { width: 1280, height: 1000 } });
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

    // Unsupported kinds and years cannot be chosen: only 57 and 58, 2008 to
    // 2013 (the plug-in's rules) and 2014 to 2026 (the host's own).
    const arten = await seite.$$eval("#unterfallart option", (o) => o.map((x) => x.value));
    assert.deepEqual(arten.sort(), ["57", "58"]);
    const jahre = await seite.$$eval("#jahr option", (o) => o.map((x) => x.value));
    assert.deepEqual(jahre, Array.from({ length: 19 }, (_, i) => String(2008 + i)));

    // A return of 2026, laid out from the host's year table and checked by
    // its rules as the person types; Kz 83 recomputed beside it.
    await seite.selectOption("#unterfallart", "58");
    await seite.selectOption("#jahr", "2026");
    await seite.selectOption("#zeitraum", "03");
    await seite.waitForSelector("#feld-500", { timeout: SCHRITT_MS });
    assert.equal(await seite.textContent("#vordruck"), "USt1A 2026 – Regeln des Hosts");
    assert.equal(await seite.getAttribute("#feld-81", "data-art"), "euro");
    assert.equal(await seite.getAttribute("#feld-83", "data-art"), "betrag");
    await seite.fill("#finanzamt", "2801");
    await seite.fill("#version", "2026");
    await tippe(seite, "09", "12345");
    await tippe(seite, "81", "10000");
    await tippe(seite, "86", "2000");
    await tippe(seite, "35", "1000");
    await tippe(seite, "36", "20.00");
    await tippe(seite, "66", "500.00");
    await tippe(seite, "83", "1560.00");
    await warteAufStatus(seite, "Keine Befunde");
    assert.match(await seite.textContent("#rechnung-83"), /berechnet 1\.560,00 EUR, stimmt/);
    await tippe(seite, "36", "300.00");
    await befundBei(seite, "36", "Regel_Steuer_zu_hoch").waitFor({ timeout: SCHRITT_MS });
    assert.match(await befundBei(seite, "36", "Regel_Steuer_zu_hoch").textContent(),
                 /– Regeln des Hosts$/);
    await seite.evaluate(() => document.getElementById("feld-36").scrollIntoView({ block: "center" }));
    await seite.screenshot({ path: path.join(ausgabe, "formular-2026.png") });
    await seite.goto(adresse);  // a fresh form for the plug-in's years

    await seite.selectOption("#unterfallart", "58");
    await seite.selectOption("#jahr", "2011");
    await seite.selectOption("#zeitraum", "03");
    await seite.waitForSelector("#feld-83", { timeout: SCHRITT_MS });
    // Inputs follow the field information: whole euros, cent amounts, check
    // boxes; a tax number is digits, no amount. Each input is named by its
    // German label, internal names at most as a tooltip.
    assert.equal(await seite.getAttribute("#feld-35", "data-art"), "euro");
    assert.equal(await seite.getAttribute("#feld-83", "data-art"), "betrag");
    assert.equal(await seite.getAttribute("#feld-10", "type"), "checkbox");
    const steuernummer = seite.getByRole("textbox", { name: "Steuernummer", exact: true });
    assert.equal(await steuernummer.getAttribute("data-art"), "ziffern");
    assert.equal(await steuernummer.getAttribute("placeholder"), null);
    assert.equal(await seite.getByRole("textbox", { name: /^Kz 83: Verbleibende Umsatzsteuer-Vorauszahlung/ }).count(), 1);
    assert.equal(await seite.getByRole("textbox", { name: "Name des Datenlieferanten" }).count(), 1);
    const sichtbar = await seite.evaluate(() => document.getElementById("formular").innerText);
    assert.doesNotMatch(sichtbar, /SATZ_4_|DATENLIEFERANT_|undefined/);

    // Every control by keyboard in reading order: the choice, the files (the
    // file input too), then the form from its top.
    assert.deepEqual(await tabFolge(seite, "unterfallart", 8),
                     ["jahr", "zeitraum", "finanzamt", "version", "datei", "speichern", "drucken",
                      "feld-SATZ_4_STEUERNUMMER"]);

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

    // German numbers: each way of writing is read, shown the German way and
    // sent in the format's form; the print's computed lines follow.
    await tippe(seite, "35", "");
    await tippe(seite, "36", "");
    await tippe(seite, "83", "1900.00");
    const schreibweisen = [["81", "10.000", "10.000"], ["83", "1.900,00", "1.900,00"],
                           ["81", "10000", "10.000"], ["83", "1900,00", "1.900,00"],
                           ["83", "1900.00", "1.900,00"], ["81", "10.000,00", "10.000"]];
    for (const [feld, getippt, gezeigt] of schreibweisen) {
      await tippeUndVerlasse(seite, feld, getippt);
      assert.equal(await seite.inputValue("#feld-" + feld), gezeigt, getippt);
      await warteAufText(seite, "#rechnung-83", /berechnet 1\.900,00 EUR, stimmt/);
    }
    await warteAufStatus(seite, "Keine Befunde");
    // The reading's edges: a point before three digits groups thousands,
    // before one or two it is the decimal point; cents where only whole
    // euros go, a third decimal place or a stray point get a hint.
    const deutungen = [["1.900", "betrag", "1900.00"], ["1.90", "betrag", "1.90"], ["1,5", "betrag", "1.50"],
                       [",50", "betrag", "0.50"], ["-1.234,56", "betrag", "-1234.56"], ["-0,00", "betrag", "0.00"],
                       ["10 000", "euro", "10000"], ["0100", "euro", "100"], ["12,340", "betrag", "12.34"],
                       ["10,50", "euro", null], ["12,345", "betrag", null], ["1.900.00", "betrag", null],
                       ["1900.", "betrag", null], ["+5", "euro", null]];
    for (const [getippt, art, gesendet] of deutungen) {
      const d = await seite.evaluate(([t, a]) => deuteBetrag(t, a), [getippt, art]);
      assert.equal(d.wert === undefined ? null : d.wert, gesendet, getippt);
      assert.equal(d.hinweis === undefined, gesendet !== null, getippt);
    }
    assert.equal(await seite.textContent("#berechnet-steuer81"), "1.900,00 EUR");
    for (const zeile of ["uebertrag1", "umsatzsteuer", "verbleibend"]) {
      assert.equal(await seite.textContent("#berechnet-" + zeile), "1.900,00 EUR", zeile);
    }
    assert.equal(await seite.textContent("#berechnet-steuer86"), "");

    // A value the page cannot read: one German hint at the field, nothing
    // else about it; the input marked invalid and described by the hint.
    await tippe(seite, "83", "19x");
    await befundBei(seite, "83", "Eingabe_unlesbar").waitFor({ timeout: SCHRITT_MS });
    assert.deepEqual(await seite.locator(".zeile:has(#feld-83) li").allTextContents(),
                     ["Kz 83: „19x“ ist kein Betrag; bitte z. B. 1.900,00 eintragen."]);
    assert.equal(await seite.getAttribute("#feld-83", "aria-invalid"), "true");
    const beschrieben = await seite.getAttribute("#feld-83", "aria-describedby");
    assert.match(await seite.textContent("#" + beschrieben), /ist kein Betrag/);
    assert.equal(await seite.getAttribute("#feld-81", "aria-invalid"), null);
    // The findings beside Kz 83 in the middle of the picture; the whole
    // form in a second one.
    await seite.evaluate(() => document.getElementById("feld-83").scrollIntoView({ block: "center" }));
    await seite.screenshot({ path: path.join(ausgabe, "formular.png") });
    await seite.screenshot({ path: path.join(ausgabe, "formular-ganz.png"), fullPage: true });

    // Kz 83 removed: the mandatory message beside it, the hint gone.
    await tippe(seite, "83", "");
    await befundBei(seite, "83", "Eingabe_unlesbar").waitFor({ state: "detached", timeout: SCHRITT_MS });
    assert.match(await befundBei(seite, "83", "Kennzahl_Pflicht_fehlt").textContent(),
                 /Pflichtkennzahl nicht vorhanden/);
    assert.equal(await seite.getAttribute("#feld-83", "aria-invalid"), "true");

    // Save the form as a case file: the amounts in the format's form.
    await tippe(seite, "81", "");
    await tippe(seite, "35", "1.000");
    await tippe(seite, "36", "190,00");
    await tippe(seite, "83", "190,00");
    await warteAufStatus(seite, "Keine Befunde");
    const [gespeichert] = await Promise.all([
      seite.waitForEvent("download", { timeout: SCHRITT_MS }), seite.click("#speichern")]);
    const fallDatei = fs.readFileSync(await gespeichert.path(), "utf8");
    assert.match(fallDatei, /<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">/);
    assert.match(fallDatei, /<Feld name="83">190\.00<\/Feld>/);
    assert.match(fallDatei, /<Feld name="35">1000<\/Feld>/);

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
    // The host's input errors in German, as the rest of the page.
    assert.match(await zeilen.nth(7).textContent(),
                 /Zeile \d+: das Feld "83" \(index 0, nr1 1, nr2 1\) kommt doppelt vor/);
    for (const text of await zeilen.allTextContents()) {
      assert.doesNotMatch(text, /\bline \d+|appears twice|is not /);
    }

    // The same table in a narrow window: one block per case, nothing cut off.
    await seite.setViewportSize({ width: 420, height: 900 });
    await seite.evaluate(() => document.getElementById("ergebnisse").scrollIntoView());
    await seite.screenshot({ path: path.join(ausgabe, "formular-420.png") });
    const breiten = await seite.evaluate(() => ({
      seite: document.documentElement.scrollWidth,
      tabelle: document.querySelector("#ergebnisse table").getBoundingClientRect().right,
    }));
    assert.ok(breiten.seite <= 420 && breiten.tabelle <= 420, JSON.stringify(breiten));
    await seite.screenshot({ path: path.join(ausgabe, "formular-420-ganz.png"), fullPage: true });
    await seite.setViewportSize({ width: 1280, height: 1000 });

    // A file of one case fills the form (and is checked, the host's sum too).
    await seite.setInputFiles("#datei", path.join(beispiele, "ustva_monat_2011.xml"));
    await seite.waitForFunction(() => document.getElementById("feld-81").value === "10.000",
                                null, { timeout: SCHRITT_MS });
    assert.equal(await seite.inputValue("#feld-66"), "1.500,00");
    assert.equal(await seite.inputValue("#feld-35"), "");
    await warteAufStatus(seite, "Keine Befunde");
    assert.match(await seite.textContent("#rechnung-83"), /berechnet 540,00 EUR, stimmt/);
    assert.equal(await seite.textContent("#berechnet-verbleibend"), "540,00 EUR");

    // Switching the kind asks before values are dropped; declined, nothing
    // changes. Accepted, what still applies stays, "undefined" nowhere, and
    // switching back keeps the period.
    const antworten = [];
    const frage = (antwort) => seite.once("dialog", async (d) => {
      antworten.push(d.message());
      await (antwort ? d.accept() : d.dismiss());
    });
    frage(false);
    await seite.selectOption("#unterfallart", "57");
    await warteAufStatus(seite, "Nicht gewechselt");
    assert.match(antworten[0], /Kz 81 = 10\.000/);
    assert.equal(await seite.inputValue("#unterfallart"), "58");
    assert.equal(await seite.inputValue("#zeitraum"), "03");
    assert.equal(await seite.inputValue("#feld-81"), "10.000");
    frage(true);
    await seite.selectOption("#unterfallart", "57");
    await seite.waitForSelector("#feld-81", { state: "detached", timeout: SCHRITT_MS });
    assert.equal(await seite.inputValue("#feld-09"), "12345");
    await seite.waitForSelector('#status[data-stand="fertig"]', { timeout: SCHRITT_MS });
    assert.doesNotMatch(await seite.evaluate(() => document.body.innerText), /undefined/);
    assert.deepEqual(await seite.locator("#formular li, #gesamt li").allTextContents(), []);
    await seite.selectOption("#unterfallart", "58");
    await seite.waitForSelector("#feld-81", { timeout: SCHRITT_MS });
    assert.equal(await seite.inputValue("#zeitraum"), "03");
    assert.equal(await seite.inputValue("#feld-09"), "12345");
    assert.equal(antworten.length, 2);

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
