// The form page of `tavo serve`. Builds the form from what the server gives
// for the chosen kind and period (sections, rows, fields with format and
// length), validates the case through the server after a short pause and
// shows each finding beside its field. Text from the server is only ever set
// as text, never as markup.
"use strict";

const TOKEN = document.querySelector('meta[name="tavo-token"]').content;
const PAUSE_MS = 350;

const ZEITRAUM_NAMEN = {
  "00": "Sondervorauszahlung", "01": "Januar", "02": "Februar", "03": "März",
  "04": "April", "05": "Mai", "06": "Juni", "07": "Juli", "08": "August",
  "09": "September", "10": "Oktober", "11": "November", "12": "Dezember",
  "41": "I. Kalendervierteljahr", "42": "II. Kalendervierteljahr",
  "43": "III. Kalendervierteljahr", "44": "IV. Kalendervierteljahr",
};
const ART_NAMEN = {
  "58": "Umsatzsteuer-Voranmeldung",
  "57": "Dauerfristverlängerung / Sondervorauszahlung",
};

const $ = (id) => document.getElementById(id);

// An element with attributes and children (texts become text nodes).
function el(tag, attrs, ...kinder) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (v === undefined || v === null || v === false) continue;
    if (k === "class") e.className = v;
    else if (k.startsWith("data-")) e.setAttribute(k, v);
    else if (k in e) e[k] = v;
    else e.setAttribute(k, v);
  }
  for (const k of kinder) {
    if (k === null || k === undefined) continue;
    e.append(typeof k === "string" ? document.createTextNode(k) : k);
  }
  return e;
}

const zustand = {
  arten: [],
  formular: null,
  eingaben: new Map(),  // field name -> its input
  weitere: [],          // fields of a loaded case that the form does not show
  timer: 0,
  nummer: 0,            // of the latest validation request; older answers are dropped
};

async function api(pfad, optionen) {
  const o = Object.assign({ headers: {} }, optionen || {});
  if (o.method === "POST") o.headers["X-Tavo-Token"] = TOKEN;
  const antwort = await fetch(pfad, o);
  return antwort;
}

async function jsonOderFehler(antwort) {
  let daten = null;
  try { daten = await antwort.json(); } catch (e) { daten = null; }
  if (!antwort.ok) {
    throw new Error(daten && daten.error ? daten.error : "Antwort " + antwort.status);
  }
  return daten;
}

function zeigeStatus(text, art) {
  const s = $("status");
  s.textContent = text;
  s.className = art || "";
}

// ---- choice of kind, year and period ----

function fuelleAuswahl(select, werte, namen, gewaehlt) {
  select.replaceChildren(...werte.map((w) =>
    el("option", { value: String(w), selected: String(w) === String(gewaehlt) },
       namen ? String(w) + " – " + namen(w) : String(w))));
}

function aktuelleArt() {
  return zustand.arten.find((a) => String(a.unterfallart) === $("unterfallart").value);
}

function aktualisiereJahreUndZeitraeume(jahr, code) {
  const art = aktuelleArt();
  if (!art) return;
  const altJahr = jahr || $("jahr").value;
  const altCode = code || $("zeitraum").value;
  fuelleAuswahl($("jahr"), art.jahre,
                null, art.jahre.map(String).includes(String(altJahr)) ? altJahr : art.jahre[art.jahre.length - 1]);
  fuelleAuswahl($("zeitraum"), art.zeitraeume, (c) => ZEITRAUM_NAMEN[c] || c,
                art.zeitraeume.includes(altCode) ? altCode : art.zeitraeume[0]);
  $("svz-feld").hidden = art.unterfallart !== 57;
}

function zeitraumText() {
  return $("jahr").value + $("zeitraum").value;
}

// ---- the form ----

function eingabeFuer(feld) {
  const kennung = "feld-" + feld.name;
  const gemeinsam = { id: kennung, name: feld.name, "data-name": feld.name, "data-art": feld.art };
  if (feld.art === "ankreuz") {
    const ja = feld.format && feld.format.jaWert ? feld.format.jaWert : "1";
    return el("input", Object.assign(gemeinsam, { type: "checkbox", value: ja }));
  }
  const e = el("input", Object.assign(gemeinsam, { type: "text", spellcheck: false }));
  const laenge = feld.maxLaenge > 0 ? feld.maxLaenge : 0;
  if (feld.art === "betrag") {
    e.inputMode = "decimal";
    e.placeholder = "0.00";
    // Room for the sign and the decimal point beside the digits.
    if (laenge) e.maxLength = laenge + 2;
  } else if (feld.art === "euro") {
    e.inputMode = "numeric";
    e.placeholder = "volle EUR";
    if (laenge) e.maxLength = laenge + 1;
  } else if (laenge) {
    e.maxLength = laenge;
  }
  e.size = Math.min(Math.max(laenge || 10, 6), feld.art === "text" ? 40 : 16);
  return e;
}

function zeigeFormular(formular, werte) {
  zustand.formular = formular;
  zustand.eingaben = new Map();
  $("vordruck").textContent = (formular.vordrucke || []).join(", ") + " " + formular.zeitraum.slice(0, 4);
  const teile = [];
  for (const abschnitt of formular.abschnitte) {
    const zeilen = [];
    for (const zeile of abschnitt.zeilen) {
      const felder = zeile.felder.map((feld) => {
        const eingabe = eingabeFuer(feld);
        zustand.eingaben.set(feld.name, eingabe);
        const kz = feld.kennzahl ? "Kz " + feld.kennzahl : (feld.text || feld.name);
        return el("span", { class: "feld feld-" + feld.art, "data-feld": feld.name },
                  el("label", { htmlFor: eingabe.id, class: "kz" }, kz), eingabe);
      });
      if (felder.length === 0 && !zeile.text) continue;
      zeilen.push(el("div", { class: felder.length ? "zeile" : "zeile ueberschrift" },
                     el("span", { class: "nr" }, zeile.nummer || ""),
                     el("span", { class: "text" }, zeile.text || ""),
                     el("span", { class: "felder" }, ...felder),
                     el("ul", { class: "befunde" })));
    }
    // Sections with nothing to fill in (notes, the tax office's part) are left out.
    if (!abschnitt.zeilen.some((z) => z.felder.length > 0)) continue;
    teile.push(el("section", { class: "abschnitt" },
                  abschnitt.titel ? el("h2", {}, abschnitt.titel) : null, ...zeilen));
  }
  const weitere = el("section", { class: "abschnitt", id: "weitere" });
  teile.push(weitere);
  $("formular").replaceChildren(...teile);
  setzeWerte(werte || []);
}

// Puts values into the form; fields it does not show are kept aside, shown
// under "Weitere Felder" and sent along, so that nothing of a loaded case is
// lost.
function setzeWerte(felder) {
  zustand.weitere = [];
  for (const f of felder) {
    const e = (f.index || 0) <= 0 && (f.nr1 || 1) === 1 && (f.nr2 || 1) === 1
      ? zustand.eingaben.get(f.name) : undefined;
    if (!e) { zustand.weitere.push(f); continue; }
    if (e.type === "checkbox") e.checked = f.value === e.value;
    else e.value = f.value;
  }
  const weitere = $("weitere");
  if (!weitere) return;
  if (zustand.weitere.length === 0) { weitere.replaceChildren(); return; }
  weitere.replaceChildren(el("h2", {}, "Weitere Felder des Falls"),
    ...zustand.weitere.map((f, i) => {
      const e = el("input", { type: "text", value: f.value, id: "weiteres-" + i, "data-weiteres": String(i) });
      e.addEventListener("input", () => { zustand.weitere[i].value = e.value; });
      return el("div", { class: "zeile", "data-feld": f.name },
                el("span", { class: "nr" }, ""),
                el("label", { class: "text", htmlFor: e.id },
                   f.name + (f.index ? " [" + f.index + "]" : "") +
                   (f.nr1 !== 1 || f.nr2 !== 1 ? " (" + f.nr1 + ", " + f.nr2 + ")" : "")),
                el("span", { class: "fields" }, e), el("ul", { class: "befunde" }));
    }));
}

function formularWerte() {
  const felder = [];
  for (const [name, e] of zustand.eingaben) {
    if (e.type === "checkbox") { if (e.checked) felder.push({ name, value: e.value }); }
    else if (e.value !== "") felder.push({ name, value: e.value });
  }
  for (const f of zustand.weitere) felder.push(f);
  return felder;
}

function fall() {
  const art = Number($("unterfallart").value);
  const f = { unterfallart: art, zeitraum: zeitraumText(), finanzamt: $("finanzamt").value,
              version: $("version").value, fields: formularWerte() };
  if (art === 57) f.svz = $("svz").checked;
  return f;
}

async function ladeFormular(werte) {
  try {
    const antwort = await api("/api/formular?unterfallart=" + encodeURIComponent($("unterfallart").value) +
                              "&zeitraum=" + encodeURIComponent(zeitraumText()));
    const formular = await jsonOderFehler(antwort);
    zeigeFormular(formular, werte || (zustand.formular ? formularWerte() : []));
    pruefeBald(0);
  } catch (e) {
    zeigeStatus(e.message, "fehler");
  }
}

// ---- validation ----

function pruefeBald(pause) {
  clearTimeout(zustand.timer);
  zustand.timer = setTimeout(pruefe, pause === undefined ? PAUSE_MS : pause);
}

function befundText(b) {
  return b.message + " (" + b.key + (b.text !== undefined ? ", " + b.text : "") + ")";
}

function euro(cent) {
  return (cent / 100).toLocaleString("de-DE", { minimumFractionDigits: 2, maximumFractionDigits: 2 }) + " EUR";
}

// Kz 83 as the host recomputes it, beside the field.
function zeigeRechnung(rechnung) {
  for (const alt of document.querySelectorAll("#formular .rechnung")) alt.remove();
  const ergebnis = rechnung && rechnung.arithmetic;
  const feld = document.querySelector('#formular [data-feld="83"]');
  if (!ergebnis || !feld) return;
  let text = "berechnet " + euro(ergebnis.computed);
  if (ergebnis.difference !== null) {
    text += ergebnis.difference === 0 ? ", stimmt" : ", Differenz " + euro(ergebnis.difference);
  } else if (!ergebnis.complete) {
    text += " (ohne abgelehnte Werte)";
  }
  feld.append(el("span", { class: "rechnung", id: "rechnung-83" }, text));
}

// The plug-in's findings and the host's, each beside its field; those of
// no field shown at the top.
function zeigeBefunde(antwort, rechnung) {
  for (const ul of document.querySelectorAll("#formular ul.befunde")) ul.replaceChildren();
  for (const e of document.querySelectorAll("#formular [data-fehler]")) e.removeAttribute("data-fehler");
  const alle = (antwort.findings || []).concat(rechnung ? rechnung.findings || [] : []);
  const gesamt = [];
  for (const b of alle) {
    const ort = document.querySelector('#formular [data-feld="' + CSS.escape(b.field) + '"]');
    if (!ort) { gesamt.push(b); continue; }
    ort.setAttribute("data-fehler", "");
    ort.closest(".zeile").querySelector("ul.befunde").append(befundZeile(b));
  }
  $("gesamt").replaceChildren(...gesamt.map(befundZeile));
  zeigeRechnung(rechnung);
  const n = alle.length;
  zeigeStatus(n === 0 ? "Keine Befunde: der Fall besteht die Prüfung." : n + (n === 1 ? " Befund" : " Befunde"),
              n === 0 ? "gut" : "befunde");
}

// Where a finding belongs, for people; the plug-in names no field with "???????".
function befundOrt(b) {
  return b.field && b.field !== "???????" ? feldName(b.field) : "Anmeldung";
}

function befundZeile(b) {
  const wo = befundOrt(b);
  return el("li", { "data-feld": b.field, "data-key": b.key, class: b.source === "host" ? "host" : "" },
            el("strong", {}, wo + ": "), befundText(b) + (b.source === "host" ? " – Nachrechnung" : ""));
}

function feldName(name) {
  return /^[0-9]+$/.test(name) ? "Kz " + name : name;
}

async function pruefe() {
  const nummer = ++zustand.nummer;
  if ($("finanzamt").value === "") {
    zeigeBefunde({ findings: [] }, null);
    zeigeStatus("Bitte die Nummer des Finanzamts eintragen, dann wird geprüft.", "fehler");
    return;
  }
  const koerper = JSON.stringify(fall());
  const sende = (pfad) => api(pfad, {
    method: "POST", headers: { "Content-Type": "application/json" }, body: koerper });
  try {
    const [antwort, nachrechnung] = await Promise.all([sende("/api/validate"), sende("/api/rechnung")]);
    const daten = await antwort.json().catch(() => null);
    const rechnung = nachrechnung.ok ? await nachrechnung.json().catch(() => null) : null;
    if (nummer !== zustand.nummer) return;
    if (!antwort.ok) {
      zeigeBefunde({ findings: [] }, null);
      $("gesamt").replaceChildren(el("li", { class: "eingabefehler" },
        el("strong", {}, "Eingabe: "), daten && daten.error ? daten.error : "Antwort " + antwort.status));
      zeigeStatus("Der Fall kann so nicht geprüft werden.", "fehler");
      return;
    }
    zeigeBefunde(daten, rechnung);
  } catch (e) {
    if (nummer === zustand.nummer) zeigeStatus("Der Server antwortet nicht: " + e.message, "fehler");
  }
}

// ---- files ----

function biete(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = el("a", { href: url, download: name, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

async function speichere() {
  try {
    const antwort = await api("/api/fall", {
      method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(fall()) });
    if (!antwort.ok) await jsonOderFehler(antwort);
    biete(await antwort.blob(), "steuerfall-" + $("unterfallart").value + "-" + zeitraumText() + ".xml");
  } catch (e) {
    zeigeStatus("Speichern nicht möglich: " + e.message, "fehler");
  }
}

async function druckePdf() {
  try {
    const antwort = await api("/api/print", {
      method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(fall()) });
    if (!antwort.ok) await jsonOderFehler(antwort);
    biete(await antwort.blob(), "steuerfall-" + $("unterfallart").value + "-" + zeitraumText() + ".pdf");
  } catch (e) {
    zeigeStatus("PDF nicht möglich: " + e.message, "fehler");
  }
}

function zeigeErgebnisse(daten) {
  $("ergebnisse").hidden = false;
  $("ergebnisse-datei").textContent = daten.file;
  $("ergebnisse-zeilen").replaceChildren(...daten.results.map((r) => {
    if (r.error !== undefined) {
      return el("tr", { class: "eingabefehler" }, el("td", {}, r.case ? String(r.case) : "–"),
                el("td", { colSpan: 3 }, "Eingabefehler"), el("td", {}, r.error));
    }
    const befunde = r.findings.length === 0 ? "keine"
      : el("ul", {}, ...r.findings.map((b) => el("li", {}, befundOrt(b) + ": " + befundText(b))));
    return el("tr", { class: r.findings.length ? "befunde" : "gut" },
              el("td", {}, String(r.case)), el("td", {}, String(r.unterfallart)),
              el("td", {}, r.zeitraum), el("td", {}, r.findings.length ? "Befunde" : "bestanden"),
              el("td", {}, befunde));
  }));
}

async function ladeDatei(datei) {
  try {
    const antwort = await api("/api/laden?name=" + encodeURIComponent(datei.name), {
      method: "POST", headers: { "Content-Type": "application/xml" }, body: await datei.arrayBuffer() });
    const daten = await jsonOderFehler(antwort);
    zeigeErgebnisse(daten);
    const f = daten.fall;
    if (f && zustand.arten.some((a) => a.unterfallart === f.unterfallart && a.jahre.includes(Number(f.zeitraum.slice(0, 4))))) {
      $("unterfallart").value = String(f.unterfallart);
      aktualisiereJahreUndZeitraeume(f.zeitraum.slice(0, 4), f.zeitraum.slice(4));
      $("finanzamt").value = f.finanzamt;
      $("version").value = f.version;
      $("svz").checked = f.svz;
      if ($("zeitraum").value === f.zeitraum.slice(4)) {
        await ladeFormular(f.fields);
      } else {
        zeigeStatus("Der Zeitraum " + f.zeitraum + " des Falls kann im Formular nicht gewählt werden.", "fehler");
      }
    }
  } catch (e) {
    zeigeStatus("Laden nicht möglich: " + e.message, "fehler");
  }
}

// ---- start ----

async function starte() {
  try {
    zustand.arten = (await jsonOderFehler(await api("/api/arten"))).arten.filter((a) => a.jahre.length > 0);
  } catch (e) {
    zeigeStatus(e.message, "fehler");
    return;
  }
  fuelleAuswahl($("unterfallart"), zustand.arten.map((a) => a.unterfallart), (a) => ART_NAMEN[a] || "", 58);
  aktualisiereJahreUndZeitraeume();
  $("version").value = $("jahr").value + "01";
  $("unterfallart").addEventListener("change", () => { aktualisiereJahreUndZeitraeume(); ladeFormular(); });
  $("jahr").addEventListener("change", () => { $("version").value = $("jahr").value + "01"; ladeFormular(); });
  $("zeitraum").addEventListener("change", () => ladeFormular());
  for (const id of ["finanzamt", "version", "svz"]) $(id).addEventListener("input", () => pruefeBald());
  $("formular").addEventListener("input", () => pruefeBald());
  $("formular").addEventListener("submit", (e) => e.preventDefault());
  $("auswahl").addEventListener("submit", (e) => e.preventDefault());
  $("datei").addEventListener("change", (e) => { if (e.target.files[0]) ladeDatei(e.target.files[0]); e.target.value = ""; });
  $("speichern").addEventListener("click", speichere);
  $("drucken").addEventListener("click", druckePdf);
  await ladeFormular([]);
}

starte();
