#!/usr/bin/python3
"""How the Python module scales over threads: the typical advance return and a
return with findings validated by one thread, then by THREADS threads at once,
through one shared checker, one return per call and a hundred per call. Prints cases per second and the speed-up of this
one run. A benchmark, run by hand (not a test):

    PYTHONPATH=build/python TAVO_PLUGIN=build/plugin/frame/libplausa.so \\
        /usr/bin/python3 bench/python_threads_bench.py [THREADS] [CASES]
"""

import sys
import threading
import time

import plausa

FAELLE = [
    dict(period="201103", finanzamt="2801", version="201101",
         fields={"09": "12345", "35": "1000", "36": "190.00", "83": "190.00"}),
    dict(period="201103", finanzamt="2801", version="201101",
         fields={"09": "12345", "81": "10000", "83": "1900,00"}),
]


def lauf(checker, anzahl):
    for i in range(anzahl):
        checker.validate(**FAELLE[i % len(FAELLE)])


def lauf_gebuendelt(checker, anzahl, buendel=100):
    auftraege = [FAELLE[i % len(FAELLE)] for i in range(buendel)]
    for _ in range(anzahl // buendel):
        checker.validate_many(auftraege)


def messe(checker, arbeit, threads, faelle):
    """Cases per second of `arbeit` on one thread and on `threads` at once."""
    start = time.perf_counter()
    arbeit(checker, faelle)
    eins = faelle / (time.perf_counter() - start)
    arbeiter = [threading.Thread(target=arbeit, args=(checker, faelle // threads))
                for _ in range(threads)]
    start = time.perf_counter()
    for t in arbeiter:
        t.start()
    for t in arbeiter:
        t.join()
    return eins, (faelle // threads * threads) / (time.perf_counter() - start)


def main():
    threads = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    faelle = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    with plausa.open() as checker:
        lauf(checker, 200)  # warm-up
        for name, arbeit in (("validate", lauf), ("validate_many (100 per call)", lauf_gebuendelt)):
            eins, alle = messe(checker, arbeit, threads, faelle)
            print(f"{name}: 1 thread {eins:9.0f} cases/s, {threads} threads {alle:9.0f} cases/s,"
                  f" speed-up {alle / eins:.2f}")

if __name__ == "__main__":
    main()
