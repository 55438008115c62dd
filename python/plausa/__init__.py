"""Checks German VAT advance returns (data kinds 57 and 58) with the plausa plug-in.

    import plausa
    with plausa.open() as checker:
        result = checker.validate(kind=58, period="201103", finanzamt="2801",
                                  fields={"09": "12345", "83": "190.00"})
        for finding in result.findings:
            print(finding.field, finding.message)

``open(path=None)`` loads the plug-in: the given path, else the one named by
TAVO_PLUGIN, else libplausa.so beside the C library libtavo_c.so. A checker may
be shared by threads; its calls run with the interpreter lock released.
"""

import os as _os

from ._plausa import (  # noqa: F401
    Arithmetic,
    ArithmeticFinding,
    Checker,
    Error,
    FileResults,
    Finding,
    InputError,
    NotFoundError,
    PluginError,
    Result,
    UnsupportedError,
)

__all__ = [
    "open",
    "Checker",
    "Result",
    "Finding",
    "Arithmetic",
    "ArithmeticFinding",
    "FileResults",
    "Error",
    "InputError",
    "UnsupportedError",
    "NotFoundError",
    "PluginError",
]


def open(path=None):  # noqa: A001 - the module's entry point, as in the docs
    """Loads the plug-in and returns a Checker (also a context manager)."""
    return Checker(None if path is None else _os.fspath(path))
