#!/usr/bin/python3
"""Batch figures of `tavo validate`: wall time and peak memory of whole runs.

    bench/validate_stapel.py TAVO [--runs N] [--only NAME,...] [--big] [--transfer]

Generates its inputs in a temporary folder: one file of 100,000 typical cases,
the same typical return as 100,000 cases of 2025 (the host's own rules), one
of 1,000,000, eight files of 100,000; with --big also the hostile shapes
(a start tag with 1,000,000 attributes, 130 cases of 9 MB). Every figure is
the median of N runs (default 5), the runs taken in rounds of one run of
each, so that a change in the machine's load falls on all of them alike; the
ratios come from this one run. xmllint --stream --noout over the same file is
the floor of reading it. With --transfer the files hold the same returns in the
transfer format instead: an envelope of data blocks, one return in each.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FALL = ('  <Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801" version="201101">\n'
        '    <Feld name="09">12345</Feld>\n'
        '    <Feld name="35">1000</Feld>\n'
        '    <Feld name="36">190.00</Feld>\n'
        '    <Feld name="83">190.00</Feld>\n'
        '  </Steuerfall>\n')
# The typical return as one of March 2025, which the host's own rules check.
FALL_2025 = FALL.replace('zeitraum="201103"', 'zeitraum="202503"').replace(
    'version="201101"', 'version="2025"')
KOPF = '<?xml version="1.0" encoding="UTF-8"?>\n<Steuerfaelle>\n'
FUSS = '</Steuerfaelle>\n'

# The same return in a data block of the transfer format.
RUECKGABE = ('  <Datenblock>\n'
             '    <BlockKopf><Nummer>1</Nummer></BlockKopf>\n'
             '    <Daten>\n'
             '      <Anmeldungssteuern art="UStVA" version="201101">\n'
             '        <DatenLieferant><Name>Buchhaltung</Name><PLZ>28195</PLZ>'
             '<Ort>Bremen</Ort></DatenLieferant>\n'
             '        <Erstellungsdatum>20110410</Erstellungsdatum>\n'
             '        <Steuerfall>\n'
             '          <Umsatzsteuervoranmeldung>\n'
             '            <Jahr>2011</Jahr>\n'
             '            <Zeitraum>03</Zeitraum>\n'
             '            <Steuernummer>2801012345678</Steuernummer>\n'
             '            <Kz09>12345</Kz09>\n'
             '            <Kz35>1000</Kz35>\n'
             '            <Kz36>190.00</Kz36>\n'
             '            <Kz83>190.00</Kz83>\n'
             '          </Umsatzsteuervoranmeldung>\n'
             '        </Steuerfall>\n'
             '      </Anmeldungssteuern>\n'
             '    </Daten>\n'
             '  </Datenblock>\n')
UMSCHLAG_KOPF = ('<?xml version="1.0" encoding="ISO-8859-15"?>\n<Uebertragung>\n'
                 '<Kopf><Verfahren>Anmeldung</Verfahren></Kopf>\n<DatenTeil>\n')
UMSCHLAG_FUSS = '</DatenTeil>\n</Uebertragung>\n'


def schreibe_faelle(pfad, anzahl, uebertragung=False, fall=None):
    standard, kopf, fuss = (RUECKGABE, UMSCHLAG_KOPF, UMSCHLAG_FUSS) if uebertragung else \
        (FALL, KOPF, FUSS)
    fall = fall or standard
    block = fall * 1000
    with open(pfad, 'w', encoding='ascii') as d:
        d.write(kopf)
        for _ in range(anzahl // 1000):
            d.write(block)
        d.write(fall * (anzahl % 1000))
        d.write(fuss)


def schreibe_attribute(pfad, anzahl):
    with open(pfad, 'w', encoding='ascii') as d:
        d.write(KOPF + '<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801"')
        d.write(''.join(' a%d="1"' % i for i in range(anzahl)))
        d.write('/>\n' + FALL + FUSS)


def schreibe_grosse_faelle(pfad, anzahl, bytes_je_fall):
    wert = 'x' * 1000
    felder = bytes_je_fall // 1030
    with open(pfad, 'w', encoding='ascii') as d:
        d.write(KOPF)
        for _ in range(anzahl):
            d.write('<Steuerfall unterfallart="58" zeitraum="201103" finanzamt="2801">\n')
            for i in range(felder):
                d.write('<Feld name="f%d">%s</Feld>\n' % (i, wert))
            d.write('</Steuerfall>\n')
        d.write(FUSS)


def lauf(argumente):
    """Seconds and peak RSS (KiB) of one child run; output thrown away.

    The peak comes from /usr/bin/time: a child started by this Python shares
    its memory until exec, and its own figure would count the Python's.
    """
    with tempfile.NamedTemporaryFile('r') as spitze:
        anfang = time.monotonic()
        with open(os.devnull, 'wb') as null:
            status = subprocess.call(['/usr/bin/time', '-q', '-f', '%M', '-o', spitze.name] +
                                     argumente, stdout=null, stderr=null,
                                     stdin=subprocess.DEVNULL)
        sekunden = time.monotonic() - anfang
        return sekunden, int(spitze.read().split()[-1]), status


def in_runden(messungen, runs):
    """name -> (median seconds, highest peak KiB, last status)."""
    laeufe = {name: [] for name, _ in messungen}
    for _ in range(runs):
        for name, argumente in messungen:
            laeufe[name].append(lauf(argumente))
    return {name: (statistics.median(l[0] for l in ls), max(l[1] for l in ls), ls[-1][2])
            for name, ls in laeufe.items()}


def main():
    p = argparse.ArgumentParser()
    p.add_argument('tavo')
    p.add_argument('--runs', type=int, default=5)
    p.add_argument('--only', default='')
    p.add_argument('--big', action='store_true')
    p.add_argument('--transfer', action='store_true')
    a = p.parse_args()
    nur = set(filter(None, a.only.split(',')))
    jobs_max = min(8, len(os.sched_getaffinity(0)))

    ordner = tempfile.mkdtemp(prefix='plausa_stapel_')
    try:
        f100k = os.path.join(ordner, 'f100k.xml')
        f1m = os.path.join(ordner, 'f1m.xml')
        schreibe_faelle(f100k, 100000, a.transfer)
        f2025 = os.path.join(ordner, 'f2025.xml')
        schreibe_faelle(f2025, 100000, fall=FALL_2025)
        schreibe_faelle(f1m, 1000000, a.transfer)
        acht = []
        for i in range(8):
            pfad = os.path.join(ordner, 'acht%d.xml' % i)
            shutil.copyfile(f100k, pfad)
            acht.append(pfad)

        tavo = [a.tavo, 'validate', '--format', 'json']
        messungen = [
            ('xmllint_100k', ['xmllint', '--stream', '--noout', f100k]),
            ('jobs1_100k', tavo + ['--jobs', '1', f100k]),
            ('xmllint_2025', ['xmllint', '--stream', '--noout', f2025]),
            ('jobs1_2025', tavo + ['--jobs', '1', f2025]),
            ('jobsJ_100k', tavo + ['--jobs', str(jobs_max), f100k]),
            ('jobs1_1m', tavo + ['--jobs', '1', f1m]),
            ('jobsJ_1m', tavo + ['--jobs', str(jobs_max), f1m]),
            ('jobs1_8x100k', tavo + ['--jobs', '1'] + acht),
            ('jobsJ_8x100k', tavo + ['--jobs', str(jobs_max)] + acht),
        ]
        if a.big:
            attr = os.path.join(ordner, 'attribute.xml')
            gross = os.path.join(ordner, 'gross.xml')
            schreibe_attribute(attr, 1000000)
            schreibe_grosse_faelle(gross, 130, 9 * 1024 * 1024)
            messungen += [
                ('attribute_1m', [a.tavo, 'validate', attr]),
                ('gross_jobs1', tavo + ['--show-fields', '--jobs', '1', gross]),
                ('gross_jobs16', tavo + ['--show-fields', '--jobs', '16', gross]),
            ]
        messungen = [(n, m) for n, m in messungen if not nur or n in nur]
        ergebnis = in_runden(messungen, a.runs)
        for name, _ in messungen:
            s, r, status = ergebnis[name]
            print('%-14s %8.3f s  %8d KiB peak  status %s' % (name, s, r, status), flush=True)

        def verhaeltnis(z, n):
            if z in ergebnis and n in ergebnis:
                return ergebnis[z][0] / ergebnis[n][0]
            return None

        print('J = %d' % jobs_max)
        for text, z, n in [('jobs1 / xmllint (100k)', 'jobs1_100k', 'xmllint_100k'),
                           ('jobs1 / xmllint (2025)', 'jobs1_2025', 'xmllint_2025'),
                           ('speed-up jobsJ (1m)', 'jobs1_1m', 'jobsJ_1m'),
                           ('speed-up jobsJ (8x100k)', 'jobs1_8x100k', 'jobsJ_8x100k')]:
            v = verhaeltnis(z, n)
            if v is not None:
                print('%-26s %.2f' % (text, v))
        for j in ('jobs1', 'jobsJ'):
            k, m = j + '_100k', j + '_1m'
            if k in ergebnis and m in ergebnis:
                print('%-26s %.2f' % ('peak 1m / 100k (%s)' % j, ergebnis[m][1] / ergebnis[k][1]))
    finally:
        shutil.rmtree(ordner, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
