#!/usr/bin/python3
"""How the Python module scales over threads: the typical advance return and a
return with findings validated by one thread, then by THREADS threads at once,
through one shared checker. Prints cases per second and the speed-up of this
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


def main():
    threads = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    faelle = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    with plausa.open() as checker:
        lauf(checker, 200)  # warm-up
        start = time.perf_counter()
        lauf(checker, faelle)
        eins = faelle / (time.perf_counter() - start)
        arbeiter = [threading.Thread(target=lauf, args=(checker, faelle // threads))
                    for _ in range(threads)]
        start = time.perf_counter()
        for t in arbeiter:
            t.start()
        for t in arbeiter:
            t.join()
        alle = (faelle // threads * threads) / (time.perf_counter() - start)
    print(f"1 thread: {eins:9.0f} cases/s")
    print(f"{threads} threads: {alle:9.0f} cases/s, speed-up {alle / eins:.2f}")


if __name__ == "__main__":
    main()
