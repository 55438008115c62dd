"""Builds the wheel of the Python module plausa against an installed plausa.

    PLAUSA_PREFIX=/path/to/prefix /usr/bin/python3 -m pip wheel \
        --no-build-isolation --no-index --no-deps -w dist .

PLAUSA_PREFIX is the installed tree (include/tavo_c.h, LIBDIR/libtavo_c.so);
PLAUSA_LIBDIR names its library folder when that is not lib. The module finds
libtavo_c.so through a run path to that folder, so the tree stays where the
wheel was built against; the plug-in is found beside libtavo_c.so.

The build happens out of the source tree: the compiled objects and the
package metadata go to PLAUSA_PY_BUILD (default: a folder of this run below
the temporary directory, removed at the end), so that nothing is left in
python/.
"""

import atexit
import os
import re
import shutil
import tempfile

from setuptools import Extension, setup

bau = os.environ.get("PLAUSA_PY_BUILD")
if bau:
    bau = os.path.abspath(bau)
    os.makedirs(bau, exist_ok=True)
else:
    bau = tempfile.mkdtemp(prefix="plausa-py-build-")
    atexit.register(shutil.rmtree, bau, ignore_errors=True)

praefix = os.environ.get("PLAUSA_PREFIX")
if not praefix:
    raise SystemExit("setup.py: set PLAUSA_PREFIX to the installed plausa tree")
praefix = os.path.abspath(praefix)
libdir = os.path.join(praefix, os.environ.get("PLAUSA_LIBDIR", "lib"))


def version():
    """The version of the installed tree, from its pkg-config file."""
    with open(os.path.join(libdir, "pkgconfig", "tavo_c.pc"), encoding="utf-8") as pc:
        treffer = re.search(r"^Version:\s*(\S+)", pc.read(), re.MULTILINE)
    if treffer is None:
        raise SystemExit("setup.py: tavo_c.pc has no Version line")
    return treffer.group(1)


setup(
    name="plausa",
    version=version(),
    description="German VAT advance returns checked by the plausa plug-in",
    packages=["plausa"],
    package_data={"plausa": ["__init__.pyi", "py.typed"]},
    ext_modules=[
        Extension(
            "plausa._plausa",
            ["plausa/_plausa.cpp"],
            include_dirs=[os.path.join(praefix, "include")],
            library_dirs=[libdir],
            libraries=["tavo_c"],
            runtime_library_dirs=[libdir],
            extra_compile_args=["-std=c++17", "-fvisibility=hidden"],
            language="c++",
        )
    ],
    python_requires=">=3.9",
    zip_safe=False,
    options={
        "build": {"build_base": os.path.join(bau, "build")},
        "egg_info": {"egg_base": bau},
    },
)
