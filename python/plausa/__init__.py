"""Checks German VAT advance returns (data kinds 57 and 58) with the plausa plug-in.

    import plausa
    with plausa.open() as checker:
        result = checker.validate(kind=58, period="201103", finanzamt=2801,
                                  fields={"09": "12345", "83": "190.00"})
        for finding in result.findings:
            print(finding.field or "whole return", finding.label, finding.message)

``open(path=None)`` loads the plug-in: the given path, else the one named by
TAVO_PLUGIN, else the one found where ``tavo`` finds it (beside the C library
libtavo_c.so or the host library, and in the build tree for the build tree's
own libraries). A checker may be shared by threads; its calls run with the
interpreter lock released.
"""

import os as _os

from . import _plausa
from ._plausa import (  # noqa: F401
    Arithmetic,
    ArithmeticFinding,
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


def _pfad(path):
    """The file system's bytes of a path; a str that has none (a lone
    surrogate that is not an undecodable byte) is an InputError."""
    try:
        return _os.fsencode(path)
    except UnicodeEncodeError as fehler:
        raise InputError("path holds a lone surrogate, which is no file name: %r" % (path,)) \
            from fehler


class Checker(_plausa._Checker):
    """A loaded plug-in that validates returns and answers for its forms.

    Made by ``plausa.open()``; also a context manager that closes it. A
    checker may be shared by threads: every call into the plug-in runs with
    the interpreter lock released, and ``close`` waits for the calls still
    running.

    Args:
        path: the plug-in library (str or os.PathLike); None searches for it
            as ``open`` says.

    Raises:
        NotFoundError: the plug-in file is not there.
        PluginError: the file cannot be loaded as the plug-in.

    Example::

        >>> with plausa.Checker() as checker:
        ...     checker.validate(period="201103", finanzamt="2801").passed
        False
    """

    def __init__(self, path=None):
        super().__init__(None if path is None else _pfad(path))

    def close(self):
        """Unloads the plug-in; calls after it raise Error. Closing twice is harmless.

        Results already returned stay usable.

        Example::

            >>> checker = plausa.open()
            >>> checker.close()
            >>> checker.closed
            True
        """
        self._close()

    @property
    def closed(self):
        """True once ``close`` was called (bool)."""
        return self._closed

    @property
    def product_version(self):
        """The plug-in's product version (str), such as '27, 6, 4, 0'.

        Raises Error when the checker is closed.
        """
        return self._version(_plausa.VERSION_PRODUCT)

    @property
    def file_version(self):
        """The plug-in's file version (str), such as '2018, 4, 15, 0'.

        Raises Error when the checker is closed.
        """
        return self._version(_plausa.VERSION_FILE)

    @property
    def path(self):
        """The path the plug-in was loaded from (str).

        Raises Error when the checker is closed.
        """
        return self._version(_plausa.VERSION_PATH)

    def validate(self, *, kind=58, period, finanzamt, fields=None, version="", svz=False,
                 arithmetic=False):
        """Validates one return through the plug-in's service for its kind and year.

        Args:
            kind: the data kind (int): 58 the advance return, 57 the
                application for the extension with the special prepayment.
            period: the period 'YYYYZZ' (str): '201103' March 2011, '201143'
                the fourth quarter, '201100' the year (kind 57).
            finanzamt: the tax-office number, one to thirteen digits (str or int).
            fields: a dict of field to value. A field is its name ('83',
                'BERATER_ORT'), or a tuple (name, index, nr1, nr2); the name
                alone means (name, 0, 1, 1). A value is a str as the return
                holds it ('190.00'), or an int for a whole number.
            version: the return's version attribute (str), such as '201101'.
            svz: True for the registration of the special prepayment (kind 57).
            arithmetic: also run the host's arithmetic checks (Result.arithmetic).

        Returns:
            Result: passed, code and the findings in the plug-in's order.

        Raises:
            TypeError: an argument of the wrong type, such as a float value
                (its written form is not certain: give '190.00').
            InputError: a value the plug-in cannot take (a period that is not
                six digits, an empty field name, a text holding a NUL or a lone
                surrogate); the message names the argument.
            UnsupportedError: the plug-in has no validation for the kind and year.
            Error: the checker is closed.

        Example::

            >>> r = checker.validate(period="201103", finanzamt=2801, version="201101",
            ...                      fields={"09": "12345", "83": "1900,00"})
            >>> r.passed, r.findings[0].key, r.findings[0].value
            (False, 'Kennzahl_Dezimalpunkt_fehlt', '1900,00')
        """
        return self._validate(kind, period, finanzamt, fields, version, svz, arithmetic)

    def validate_many(self, returns):
        """Validates many returns with one release of the interpreter lock.

        Threads gain from this more than from one ``validate`` per return.

        Args:
            returns: an iterable of dicts, each of ``validate``'s keyword
                arguments ('period' and 'finanzamt' required).

        Returns:
            list of Result, in the order of ``returns``.

        Raises:
            TypeError, InputError, UnsupportedError: as ``validate``, for the
                first bad return; the message begins with its position
                ('return 3: ...'). Nothing is returned then.

        Example::

            >>> [r.passed for r in checker.validate_many(
            ...     [dict(period="201103", finanzamt="2801", fields={"83": "1.00"}),
            ...      dict(period="201104", finanzamt="2801")])]
            [False, False]
        """
        return self._validate_many(returns)

    def validate_file(self, path, *, arithmetic=False):
        """Reads a case file and validates its cases one by one as they are iterated.

        An input error inside the file (a case that cannot be read, an
        unknown element) is a Result with ``error`` set, and reading goes on,
        as ``tavo validate`` does.

        Args:
            path: the case file (str or os.PathLike).
            arithmetic: also run the host's arithmetic checks on each case.

        Returns:
            FileResults: an iterator of Result, one per case or input error.

        Raises:
            FileNotFoundError: there is no such file.
            IsADirectoryError: the path is a folder.
            InputError: the path holds a NUL, or a lone surrogate that is no
                undecodable byte.
            PermissionError, OSError: the file cannot be opened.
            Error: the checker is closed.

        Example::

            >>> for r in checker.validate_file("examples/typische_fehler.xml"):
            ...     print(r.case, r.line, r.error or [f.key for f in r.findings])
            1 5 ['Kennzahl_Dezimalpunkt_fehlt', 'Kennzahl_Pflicht_fehlt']
            ...
            8 48 the field "83" (index 0, nr1 1, nr2 1) appears twice
        """
        return self._validate_file(_pfad(path), arithmetic)

    def field(self, kind, year, name, *, nr1=0, nr2=0):
        """The meta information of a field, as ``tavo field --format json`` prints it.

        Args:
            kind: the data kind (int), 57 or 58.
            year: the tax year (int).
            name: the field or Kennzahl (str), '83' or 'BERATER_ORT'.
            nr1, nr2: the numbers of the field's position (int).

        Returns:
            dict, or None when the plug-in does not know the field.

        Raises:
            UnsupportedError: the field information refuses the year.

        Example::

            >>> checker.field(58, 2011, "83")["found"]
            True
        """
        return self._field(kind, year, name, nr1, nr2)

    def forms(self, kind, year):
        """The forms of the kind and year, as ``tavo forms --format json`` prints them.

        Args:
            kind: the data kind (int), 57 or 58.
            year: the tax year (int).

        Returns:
            list of dict.

        Raises:
            UnsupportedError: the plug-in has no forms for the kind and year.

        Example::

            >>> isinstance(checker.forms(58, 2011), list)
            True
        """
        return self._forms(kind, year)

    def template(self, kind, year, period=None):
        """The print template of the kind and year: an XML document, bytes.

        Args:
            kind: the data kind (int), 57 or 58.
            year: the tax year (int).
            period: None for the whole year, else six digits of that year
                ('201103'), which select the half-year where that matters.

        Returns:
            bytes, in the encoding its XML declaration names.

        Raises:
            InputError: the period is not of the year.
            NotFoundError: the plug-in has no template for the kind and year.

        Example::

            >>> checker.template(58, 2011).startswith(b"<?xml")
            True
        """
        return self._template(kind, year, period)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.close()

    def __repr__(self):
        if self.closed:
            return "<plausa.Checker closed>"
        return f"<plausa.Checker path={self.path!r} product_version={self.product_version!r}>"


def open(path=None):  # noqa: A001 - the module's entry point, as in the docs
    """Loads the plug-in and returns a Checker (also a context manager).

    Args:
        path: the plug-in library (str or os.PathLike). None: the one named
            by the environment variable TAVO_PLUGIN (that one or an error),
            else libplausa.so where ``tavo`` looks for it: beside the C
            library libtavo_c.so, beside the host library libtavohost.so,
            and, for the build tree's own libraries, in the build tree.

    Returns:
        Checker

    Raises:
        NotFoundError: the plug-in is not there; the message lists where it
            was looked for.
        PluginError: the file cannot be loaded as the plug-in.

    Example::

        >>> with plausa.open() as checker:
        ...     print(checker.product_version)
        27, 6, 4, 0
    """
    return Checker(path)
