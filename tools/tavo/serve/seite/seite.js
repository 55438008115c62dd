// The form page of `tavo serve`. Builds the form from what the server gives
// for the chosen kind and period (sections, rows, fields with format, length
// and label), validates the case through the server after a short pause and
// shows each finding beside its field. Amounts are typed and shown the German
// way and sent in the format's form. Text from the server is only ever set as
// text, never as markup.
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
    else if (k.startsWith("data-") || k.startsWith("aria-")) e.setAttribute(k, v);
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
  berechnet: new Map(), // name of a computed amount -> its output
  weitere: [],          // fields of a loaded case that the form does not show
  auswahl: null,        // kind, year and period the form shows
  zeitraumJe: {},       // the period last chosen per kind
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

// ---- amounts as a German person types them ----

// Reads "10.000", "10000", "1.900,00", "1900,00", "1900.00", "-5,5" and the
// like: a comma is the decimal separator and points or blanks group
// thousands; without a comma a point followed by one or two digits is the
// decimal point. Gives {negativ, euro (digits), cent (two digits), stellen
// (decimal places typed)} or null when the text is no amount.
function leseBetrag(text) {
  let t = text.trim().replace(/\s*(€|EUR)$/i, "");
  const negativ = /^[-\u2212]/.test(t);
  if (negativ) t = t.slice(1).trim();
  let ganz;
  let bruch = "";
  const gruppiert = /^\d{1,3}([. \u00a0\u202f]\d{3})+$/;
  const komma = /^(\d*|\d{1,3}([. \u00a0\u202f]\d{3})+),(\d+)$/.exec(t);
  if (komma) {
    ganz = komma[1];
    bruch = komma[3];
  } else if (/^\d+$/.test(t) || gruppiert.test(t)) {
    ganz = t;
  } else {
    const punkt = /^(\d*)\.(\d{1,2})$/.exec(t);
    if (!punkt) return null;
    ganz = punkt[1];
    bruch = punkt[2];
  }
  ganz = ganz.replace(/\D/g, "").replace(/^0+(?=\d)/, "");
  if (ganz === "") {
    if (bruch === "") return null;
    ganz = "0";
  }
  return { negativ, euro: ganz, cent: (bruch + "00").slice(0, 2), stellen: bruch.length,
           extra: bruch.slice(2) };
}

function gruppiere(ziffern) {
  return ziffern.replace(/\B(?=(\d{3})+$)/g, ".");
}

// What the page makes of a typed amount: the value in the format's form
// (`wert`) and in German form (`anzeige`), or a German hint (`hinweis`).
function deuteBetrag(text, art) {
  const b = leseBetrag(text);
  const beispiel = art === "betrag" ? "1.900,00" : "10.000";
  if (b === null) {
    return { hinweis: "„" + text.trim() + "“ ist kein Betrag; bitte z. B. " + beispiel + " eintragen." };
  }
  if (/[1-9]/.test(b.extra)) {
    return { hinweis: "Höchstens zwei Nachkommastellen (Cent) eintragen." };
  }
  const null_ = /^0+$/.test(b.euro) && (art !== "betrag" || b.cent === "00");
  const vor = b.negativ && !null_ ? "-" : "";
  if (art === "euro") {
    if (b.cent !== "00") return { hinweis: "Hier nur volle Euro eintragen, ohne Cent (z. B. 10.000)." };
    return { wert: vor + b.euro, anzeige: vor + gruppiere(b.euro) };
  }
  return { wert: vor + b.euro + "." + b.cent, anzeige: vor + gruppiere(b.euro) + "," + b.cent };
}

function istBetragsArt(art) {
  return art === "betrag" || art === "euro";
}

// The value of an input as it is sent, with a hint when it cannot be read.
function eingabeWert(e) {
  if (e.type === "checkbox") return e.checked ? { wert: e.value } : { wert: "" };
  if (!istBetragsArt(e.dataset.art)) return { wert: e.value };
  const text = e.value.trim();
  if (text === "") return { wert: "" };
  const d = deuteBetrag(text, e.dataset.art);
  return d.hinweis ? { wert: text, hinweis: d.hinweis } : d;
}

// An amount shown the German way once the person leaves its input.
function zeigeDeutsch(e) {
  if (!istBetragsArt(e.dataset.art) || e.value.trim() === "") return;
  const d = deuteBetrag(e.value, e.dataset.art);
  if (d.anzeige !== undefined) e.value = d.anzeige;
}

// ---- choice of kind, year and period ----

function fuelleAuswahl(select, werte, namen, gewaehlt) {
  select.replaceChildren(...werte.map((w) =>
    el("option", { value: String(w), selected: String(w) === String(gewaehlt) },
       namen ? String(w) + " – " + namen(w) : String(w))));
}

function artVon(unterfallart) {
  return zustand.arten.find((a) => String(a.unterfallart) === String(unterfallart));
}

// Fills the year and period lists of the chosen kind, keeping the year and,
// for each kind, the period last chosen where they exist.
function aktualisiereJahreUndZeitraeume(jahr, code) {
  const art = artVon($("unterfallart").value);
  if (!art) return;
  const altJahr = jahr || $("jahr").value;
  const altCode = code || zustand.zeitraumJe[art.unterfallart] || $("zeitraum").value;
  fuelleAuswahl($("jahr"), art.jahre,
                null, art.jahre.map(String).includes(String(altJahr)) ? altJahr : art.jahre[art.jahre.length - 1]);
  fuelleAuswahl($("zeitraum"), art.zeitraeume, (c) => ZEITRAUM_NAMEN[c] || c,
                art.zeitraeume.includes(altCode) ? altCode : art.zeitraeume[0]);
  $("svz-feld").hidden = art.unterfallart !== 57;
}

function zeitraumText() {
  return $("jahr").value + $("zeitraum").value;
}

function merkeAuswahl() {
  zustand.auswahl = { art: $("unterfallart").value, jahr: $("jahr").value, zeitraum: $("zeitraum").value };
  zustand.zeitraumJe[Number(zustand.auswahl.art)] = zustand.auswahl.zeitraum;
}

function stelleAuswahlZurueck() {
  const a = zustand.auswahl;
  $("unterfallart").value = a.art;
  aktualisiereJahreUndZeitraeume(a.jahr, a.zeitraum);
}

// ---- the form ----

function eingabeFuer(feld, name) {
  const kennung = "feld-" + feld.name;
  const gemeinsam = { id: kennung, name: feld.name, "data-name": feld.name, "data-art": feld.art,
                      "aria-label": name, title: feld.kennzahl ? undefined : feld.name };
  if (feld.art === "ankreuz") {
    const ja = feld.format && feld.format.jaWert ? feld.format.jaWert : "1";
    return el("input", Object.assign(gemeinsam, { type: "checkbox", value: ja }));
  }
  const e = el("input", Object.assign(gemeinsam, { type: "text", spellcheck: false }));
  const laenge = feld.maxLaenge > 0 ? feld.maxLaenge : 0;
  if (feld.art === "betrag" || feld.art === "euro") {
    e.inputMode = feld.art === "betrag" ? "decimal" : "numeric";
    e.placeholder = feld.art === "betrag" ? "0,00" : "volle Euro";
    // Room for the sign, the thousands points and the cents beside the digits.
    if (laenge) e.maxLength = laenge + Math.floor(laenge / 3) + 4;
  } else {
    if (feld.art === "ziffern") e.inputMode = "numeric";
    if (laenge) e.maxLength = laenge;
  }
  e.size = Math.min(Math.max(laenge || 10, 6), feld.art === "text" ? 40 : 16);
  return e;
}

// How the page shows a field: numbers that are not Kennzahl amounts (a tax
// number, a year) are digits, not euros.
function feldArt(feld) {
  return feld.art === "euro" && !feld.kennzahl ? "ziffern" : feld.art;
}

function zeigeFormular(formular, werte) {
  zustand.formular = formular;
  zustand.eingaben = new Map();
  zustand.berechnet = new Map();
  // The host's years say whose rules check them, and whether rows of the
  // form are inferred from a neighbouring year.
  const host = formular.quelle === "host"
    ? " – Regeln des Hosts" + (formular.abgeleitet ? ", Zeilen teils aus einem Nachbarjahr abgeleitet" : "")
    : "";
  $("vordruck").textContent = (formular.vordrucke || []).join(", ") + " " + formular.zeitraum.slice(0, 4) + host;
  const teile = [];
  let nummer = 0;
  for (const abschnitt of formular.abschnitte) {
    const zeilen = [];
    for (const zeile of abschnitt.zeilen) {
      const textId = "zeile-" + (++nummer);
      const nurFeld = zeile.felder.length === 1 && !zeile.felder[0].kennzahl && zeile.felder[0].art !== "berechnet";
      const felder = zeile.felder.map((f) => {
        const feld = Object.assign({}, f, { art: feldArt(f) });
        const name = (feld.kennzahl ? "Kz " + feld.kennzahl + ": " : "") +
                     (feld.bezeichnung || zeile.text || feld.name);
        if (feld.art === "berechnet") {
          // A tax computed from the base in its row, or the row's total.
          const basis = zeile.felder.find((b) => b.kennzahl);
          const ausgabe = el("output", { class: "berechnet", id: "berechnet-" + feld.name, "data-berechnet": feld.name,
                                         "aria-label": (basis ? "Steuer zu Kz " + basis.kennzahl : zeile.text) + ", berechnet" });
          zustand.berechnet.set(feld.name, ausgabe);
          return el("span", { class: "feld feld-berechnet", title: "berechnet wie im Ausdruck" },
                    basis ? el("span", { class: "feldname", "aria-hidden": "true" }, "Steuer") : null, ausgabe);
        }
        const eingabe = eingabeFuer(feld, name);
        zustand.eingaben.set(feld.name, eingabe);
        eingabe.addEventListener("change", () => zeigeDeutsch(eingabe));
        const marke = feld.kennzahl
          ? el("label", { htmlFor: eingabe.id, class: "kz" }, "Kz " + feld.kennzahl)
          : nurFeld && zeile.text ? null
          : el("label", { htmlFor: eingabe.id, class: "feldname" }, feld.bezeichnung || feld.name);
        return el("span", { class: "feld feld-" + feld.art, "data-feld": feld.name }, marke, eingabe);
      });
      if (felder.length === 0 && !zeile.text) continue;
      const text = nurFeld && zeile.text
        ? el("label", { class: "text", id: textId, htmlFor: "feld-" + zeile.felder[0].name }, zeile.text)
        : el("span", { class: "text", id: textId }, zeile.text || "");
      zeilen.push(el("div", { class: felder.length ? "zeile" : "zeile ueberschrift" },
                     el("span", { class: "nr" }, zeile.nummer || ""), text,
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

function position(f) {
  return { index: f.index || 0, nr1: f.nr1 || 1, nr2: f.nr2 || 1 };
}

function istErstePosition(f) {
  const p = position(f);
  return p.index <= 0 && p.nr1 === 1 && p.nr2 === 1;
}

// Puts values into the form; fields it does not show are kept aside, shown
// under "Weitere Felder" and sent along, so that nothing of a loaded case is
// lost.
function setzeWerte(felder) {
  zustand.weitere = [];
  for (const f of felder) {
    const e = istErstePosition(f) ? zustand.eingaben.get(f.name) : undefined;
    if (!e) { zustand.weitere.push(f); continue; }
    if (e.type === "checkbox") e.checked = f.value === e.value;
    else { e.value = f.value; zeigeDeutsch(e); }
  }
  zeigeWeitere();
}

function zeigeWeitere() {
  const weitere = $("weitere");
  if (!weitere) return;
  if (zustand.weitere.length === 0) { weitere.replaceChildren(); return; }
  weitere.replaceChildren(el("h2", {}, "Weitere Felder des Falls"),
    ...zustand.weitere.map((f, i) => {
      const p = position(f);
      const e = el("input", { type: "text", value: f.value, id: "weiteres-" + i, "data-weiteres": String(i) });
      e.addEventListener("input", () => { zustand.weitere[i].value = e.value; });
      return el("div", { class: "zeile", "data-feld": f.name },
                el("span", { class: "nr" }, ""),
                el("label", { class: "text", htmlFor: e.id },
                   feldName(f.name) + (p.index ? " [" + p.index + "]" : "") +
                   (p.nr1 !== 1 || p.nr2 !== 1 ? " (" + p.nr1 + ", " + p.nr2 + ")" : "")),
                el("span", { class: "felder" }, e), el("ul", { class: "befunde" }));
    }));
}

// The form's values as typed (`roh`, to carry over to another form) or as
// sent; `hinweise` collects the page's own hints per field.
function formularWerte(roh, hinweise) {
  const felder = [];
  for (const [name, e] of zustand.eingaben) {
    if (roh) {
      if (e.type === "checkbox" ? e.checked : e.value !== "") felder.push({ name, value: e.value });
      continue;
    }
    const w = eingabeWert(e);
    if (w.hinweis && hinweise) hinweise.set(name, w.hinweis);
    if (w.wert !== "") felder.push({ name, value: w.wert });
  }
  for (const f of zustand.weitere) felder.push(f);
  return felder;
}

function fall(hinweise) {
  const art = Number($("unterfallart").value);
  const f = { unterfallart: art, zeitraum: zeitraumText(), finanzamt: $("finanzamt").value,
              version: $("version").value, fields: formularWerte(false, hinweise) };
  if (art === 57) f.svz = $("svz").checked;
  return f;
}

async function holeFormular() {
  const antwort = await api("/api/formular?unterfallart=" + encodeURIComponent($("unterfallart").value) +
                            "&zeitraum=" + encodeURIComponent(zeitraumText()));
  return jsonOderFehler(antwort);
}

function feldNamen(formular) {
  const namen = new Set();
  for (const a of formular.abschnitte) {
    for (const z of a.zeilen) for (const f of z.felder) if (f.art !== "berechnet") namen.add(f.name);
  }
  return namen;
}

// Shows the form of the chosen kind and period with `werte`, or with what
// the form holds now: values the new form has a field for are kept, the
// others dropped only after asking. Declined, the former choice returns.
async function ladeFormular(werte) {
  try {
    const formular = await holeFormular();
    if (!werte && zustand.formular) {
      const bisher = formularWerte(true);
      const namen = feldNamen(formular);
      const entfallen = bisher.filter((f) => zustand.eingaben.has(f.name) && !namen.has(f.name));
      if (entfallen.length > 0) {
        const liste = entfallen.map((f) => feldName(f.name) + " = " + f.value).join(", ");
        const frage = "Im Formular der Unterfallart " + $("unterfallart").value + " für " + zeitraumText() +
                      " gibt es kein Feld für " + (entfallen.length === 1 ? "diesen Wert" : "diese " + entfallen.length + " Werte") +
                      ": " + liste + ". Verwerfen und wechseln?";
        if (!window.confirm(frage)) {
          stelleAuswahlZurueck();
          zeigeStatus("Nicht gewechselt: die Werte bleiben.", "");
          return false;
        }
      }
      werte = bisher.filter((f) => !zustand.eingaben.has(f.name) || namen.has(f.name));
    }
    zeigeFormular(formular, werte || []);
    merkeAuswahl();
    pruefeBald(0);
    return true;
  } catch (e) {
    if (zustand.auswahl) stelleAuswahlZurueck();
    zeigeStatus(e.message, "fehler");
    return false;
  }
}

// ---- validation ----

// The status carries data-stand "offen" from a change until its check has
// answered ("fertig").
function pruefeBald(pause) {
  $("status").dataset.stand = "offen";
  clearTimeout(zustand.timer);
  zustand.timer = setTimeout(() => { zustand.timer = 0; pruefe(); }, pause === undefined ? PAUSE_MS : pause);
}

function geprueft(nummer) {
  if (nummer === zustand.nummer && zustand.timer === 0) $("status").dataset.stand = "fertig";
}

function befundText(b) {
  if (b.seite) return b.message;
  return b.message + " (" + b.key + (b.text !== undefined ? ", " + b.text : "") + ")";
}

function euro(cent) {
  return (cent / 100).toLocaleString("de-DE", { minimumFractionDigits: 2, maximumFractionDigits: 2 }) + " EUR";
}

// Kz 83 as the host recomputes it, beside the field; the amounts the print
// computes (taxes of their bases, carried totals, the remaining amount) in
// their rows.
function zeigeRechnung(rechnung) {
  for (const alt of document.querySelectorAll("#formular .rechnung")) alt.remove();
  const druck = new Map(((rechnung && rechnung.druck) || []).map((d) => [d.name, d.cent]));
  for (const [name, ausgabe] of zustand.berechnet) {
    const cent = druck.get(name);
    ausgabe.textContent = cent === undefined || cent === null ? "" : euro(cent);
  }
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
// no field shown at the top. A value the page cannot read gets its one hint
// in place of the findings about it. Each input with findings is marked
// invalid and described by them.
function zeigeBefunde(antwort, rechnung, hinweise) {
  for (const ul of document.querySelectorAll("#formular ul.befunde")) ul.replaceChildren();
  for (const e of document.querySelectorAll("#formular [data-fehler]")) e.removeAttribute("data-fehler");
  for (const e of document.querySelectorAll("#formular [aria-invalid]")) {
    e.removeAttribute("aria-invalid");
    e.removeAttribute("aria-describedby");
  }
  const eigene = [...(hinweise || new Map())].map(([feld, message]) =>
    ({ field: feld, key: "Eingabe_unlesbar", message, seite: true }));
  const alle = eigene.concat((antwort.findings || []).concat(rechnung ? rechnung.findings || [] : [])
    .filter((b) => !(hinweise && hinweise.has(b.field))));
  const gesamt = [];
  let nr = 0;
  for (const b of alle) {
    const ort = document.querySelector('#formular [data-feld="' + CSS.escape(b.field) + '"]');
    if (!ort) { gesamt.push(b); continue; }
    const zeile = befundZeile(b, "befund-" + (++nr));
    ort.setAttribute("data-fehler", "");
    ort.closest(".zeile").querySelector("ul.befunde").append(zeile);
    const eingabe = ort.querySelector("input");
    if (eingabe) {
      eingabe.setAttribute("aria-invalid", "true");
      const bisher = eingabe.getAttribute("aria-describedby");
      eingabe.setAttribute("aria-describedby", (bisher ? bisher + " " : "") + zeile.id);
    }
  }
  $("gesamt").replaceChildren(...gesamt.map((b) => befundZeile(b)));
  zeigeRechnung(rechnung);
  const n = alle.length;
  zeigeStatus(n === 0 ? "Keine Befunde: der Fall besteht die Prüfung." : n + (n === 1 ? " Befund" : " Befunde"),
              n === 0 ? "gut" : "befunde");
}

// Where a finding belongs, for people; the plug-in names no field with "???????".
function befundOrt(b) {
  return b.field && b.field !== "???????" ? feldName(b.field) : "Anmeldung";
}

function befundZeile(b, id) {
  const wo = befundOrt(b);
  const art = b.source === "host" ? "host" : b.seite ? "hinweis" : "";
  return el("li", { id, "data-feld": b.field, "data-key": b.key, class: art },
            el("strong", {}, wo + ": "), befundText(b) + (b.source === "host" ? herkunft(b) : ""));
}

// Who reported a finding of the host: its own rules of 2014 to 2026
// (Regel_...), or its arithmetic.
function herkunft(b) {
  return b.key.startsWith("Regel_") ? " – Regeln des Hosts" : " – Nachrechnung";
}

// A field's name for people: "Kz 83", or the label the form gives it.
function feldName(name) {
  if (/^[0-9]+$/.test(name)) return "Kz " + name;
  const e = zustand.eingaben.get(name);
  const marke = e ? document.querySelector('label[for="' + CSS.escape(e.id) + '"]') : null;
  return marke ? marke.textContent : name;
}

async function pruefe() {
  const nummer = ++zustand.nummer;
  try {
    await pruefeFall(nummer);
  } finally {
    geprueft(nummer);
  }
}

async function pruefeFall(nummer) {
  if ($("finanzamt").value === "") {
    zeigeBefunde({ findings: [] }, null);
    zeigeStatus("Bitte die Nummer des Finanzamts eintragen, dann wird geprüft.", "fehler");
    return;
  }
  const hinweise = new Map();
  const koerper = JSON.stringify(fall(hinweise));
  const sende = (pfad) => api(pfad, {
    method: "POST", headers: { "Content-Type": "application/json" }, body: koerper });
  try {
    const [antwort, nachrechnung] = await Promise.all([sende("/api/validate"), sende("/api/rechnung")]);
    const daten = await antwort.json().catch(() => null);
    const rechnung = nachrechnung.ok ? await nachrechnung.json().catch(() => null) : null;
    if (nummer !== zustand.nummer) return;
    if (!antwort.ok) {
      zeigeBefunde({ findings: [] }, null, hinweise);
      $("gesamt").replaceChildren(el("li", { class: "eingabefehler" },
        el("strong", {}, "Eingabe: "), daten && daten.error ? daten.error : "Antwort " + antwort.status));
      zeigeStatus("Der Fall kann so nicht geprüft werden.", "fehler");
      return;
    }
    zeigeBefunde(daten, rechnung, hinweise);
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

// A cell with its column's heading for narrow windows, where the table is
// shown as one block per case.
function zelle(titel, inhalt, attrs) {
  return el("td", Object.assign({ "data-titel": titel }, attrs || {}), inhalt);
}

function zeigeErgebnisse(daten) {
  $("ergebnisse").hidden = false;
  $("ergebnisse-datei").textContent = daten.file;
  $("ergebnisse-zeilen").replaceChildren(...daten.results.map((r) => {
    if (r.error !== undefined) {
      return el("tr", { class: "eingabefehler" }, zelle("Fall", r.case ? String(r.case) : "–"),
                zelle("Ergebnis", "Eingabefehler", { colSpan: 3 }), zelle("Befunde", r.error));
    }
    const befunde = r.findings.length === 0 ? "keine"
      : el("ul", {}, ...r.findings.map((b) => el("li", {}, befundOrt(b) + ": " + befundText(b))));
    return el("tr", { class: r.findings.length ? "befunde" : "gut" },
              zelle("Fall", String(r.case)), zelle("Unterfallart", String(r.unterfallart)),
              zelle("Zeitraum", r.zeitraum), zelle("Ergebnis", r.findings.length ? "Befunde" : "bestanden"),
              zelle("Befunde", befunde));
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
        stelleAuswahlZurueck();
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
  $("jahr").addEventListener("change", async () => {
    // The version follows the year while it is the year's first.
    const version = $("version").value;
    if (zustand.auswahl && version === zustand.auswahl.jahr + "01") $("version").value = $("jahr").value + "01";
    if (!(await ladeFormular())) $("version").value = version;
  });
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
