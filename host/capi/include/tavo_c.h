/*
 * tavo_c.h: the C interface of the stand-in host (libtavo_c.so), for programs
 * that cannot use its C++ classes. C11; no C++ type crosses it and no
 * exception leaves it.
 *
 * Handles. Every object is an opaque handle made by a tavo_..._new/open call
 * and ended by its tavo_..._free/close call. The library keeps a table of
 * the handles it handed out: a null handle, a handle already ended, or a
 * handle of another kind is refused with TAVO_E_HANDLE instead of being used.
 * (A handle ended long ago whose address was handed out again for a new
 * handle of the same kind cannot be told apart from it.)
 *
 * Status and messages. Every call returns a tavo_status; on failure a
 * message in UTF-8 says what went wrong. tavo_last_error() gives the message
 * of the calling thread's last failed call; tavo_plugin_error() and its
 * siblings give it when that call concerned the handle, else "". The text
 * stays valid until the calling thread's next call into this library.
 *
 * Texts. Every text handed in or out is UTF-8. Values reach the plug-in as
 * ISO 8859-15; a character that set cannot hold becomes the byte 0x1A (which
 * the plug-in's character set check reports), and such a byte shows as
 * U+001A when the value is read back.
 *
 * Ownership. `const char*` results belong to the handle they came from and
 * stay valid as the call says; `char*` results belong to the caller and are
 * released with tavo_free().
 *
 * Threads. An opened plug-in (tavo_plugin) may be shared by any number of
 * threads: validation, field information and templates may be asked from
 * several threads at once. A case, a result and a reader belong to one
 * thread at a time; use each from one thread, or hand it over with the
 * caller's own synchronisation. A call on such a handle while a call on
 * another thread uses it (ending it included) does nothing and returns
 * TAVO_E_BUSY; the handle stays as it was. tavo_close() must not race with other calls
 * on the same plug-in.
 */
#ifndef TAVO_C_H_
#define TAVO_C_H_

#include <stddef.h>

#if defined(TAVO_C_BUILDING)
#define TAVO_C_API __attribute__((visibility("default")))
#else
#define TAVO_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; it grows with every addition (2: the host's
 * arithmetic checks; 3: the label and value of a finding; 4: cancelling a reader and
 * TAVO_E_BUSY). */
#define TAVO_C_API_VERSION 4

typedef enum tavo_status {
  TAVO_OK = 0,
  TAVO_E_ARGUMENT = 1,    /* an argument is null or malformed */
  TAVO_E_HANDLE = 2,      /* a handle is null, ended, or of another kind */
  TAVO_E_NOT_FOUND = 3,   /* the plug-in file, a service or a template is not there */
  TAVO_E_PLUGIN = 4,      /* the plug-in cannot be loaded or a service failed */
  TAVO_E_UNSUPPORTED = 5, /* no service is registered for the data kind and year */
  TAVO_E_MEMORY = 6,      /* memory ran out */
  TAVO_E_INTERNAL = 7,    /* anything else; the message says what */
  TAVO_E_CANCELLED = 8,   /* the reader was cancelled (tavo_reader_cancel) */
  TAVO_E_BUSY = 9         /* the handle is in use by a call on another thread (version 4) */
} tavo_status;

typedef struct tavo_plugin tavo_plugin;
typedef struct tavo_case tavo_case;
typedef struct tavo_result tavo_result;
typedef struct tavo_reader tavo_reader;
typedef struct tavo_arithmetic tavo_arithmetic;

/* TAVO_C_API_VERSION of the library that is loaded. */
TAVO_C_API int tavo_api_version(void);

/* The name of a tavo_status ("TAVO_E_ARGUMENT"), "(unknown status)" for any
 * other number; static storage. */
TAVO_C_API const char* tavo_status_name(int status);

/* The message of the calling thread's last failed call; "" when there is
 * none. Valid until the thread's next call into this library. */
TAVO_C_API const char* tavo_last_error(void);

/* Releases a `char*` result of this library; null is ignored. */
TAVO_C_API void tavo_free(void* memory);

/* --- The plug-in ---------------------------------------------------------- */

/* Loads and registers the plug-in library at `path`. With `path` null: the
 * one named by the environment variable TAVO_PLUGIN when it is set (that one
 * or an error, nothing else stands in for it), else the first libplausa.so
 * found where the tavo program looks, with this library in the program's
 * place: in the folder this library was loaded from, in ../lib beside it,
 * beside the host library libtavohost.so, and for the build tree's own host
 * library in the build tree. On success `*out` is a new handle for
 * tavo_close(); on failure it is null. */
TAVO_C_API tavo_status tavo_open(const char* path, tavo_plugin** out);

/* Unloads the plug-in. Cases, results and readers do not depend on it and
 * stay usable. Null is refused with TAVO_E_HANDLE. */
TAVO_C_API tavo_status tavo_close(tavo_plugin* plugin);

/* The message of the calling thread's last failed call on `plugin`, else "". */
TAVO_C_API const char* tavo_plugin_error(const tavo_plugin* plugin);

typedef enum tavo_version_kind {
  TAVO_VERSION_PRODUCT = 0, /* the plug-in's product version, "27, 6, 4, 0" */
  TAVO_VERSION_FILE = 1,    /* the plug-in's file version */
  TAVO_VERSION_PATH = 2     /* the path the plug-in was loaded from */
} tavo_version_kind;

/* A version text of the plug-in; `kind` is a tavo_version_kind (another
 * number is refused). `*out` belongs to the plug-in handle and stays valid
 * until tavo_close(). */
TAVO_C_API tavo_status tavo_version(const tavo_plugin* plugin, int kind, const char** out);

/* --- Cases ---------------------------------------------------------------- */

/* A new case of data kind `kind` (57 or 58 for the plug-in), period `period`
 * ("YYYYZZ": exactly six digits), tax-office number `finanzamt` (one to
 * thirteen digits) and version attribute `version` (null: the empty text).
 * `*out` is for tavo_case_free(). */
TAVO_C_API tavo_status tavo_case_new(int kind, const char* period, const char* finanzamt,
                                     const char* version, tavo_case** out);

/* Ends the case. Null is refused with TAVO_E_HANDLE. */
TAVO_C_API tavo_status tavo_case_free(tavo_case* c);

TAVO_C_API const char* tavo_case_error(const tavo_case* c);

/* Marks the case as the registration of the special prepayment (default 0). */
TAVO_C_API tavo_status tavo_case_set_svz(tavo_case* c, int svz);

/* Sets the value of the field (index, name, nr1, nr2), changing an existing
 * field in place or appending a new one. `name` must not be empty; `index`
 * is -1 to 999999999 (-1 and 0 address the same field), `nr1` and `nr2` 0 to
 * 999999999. A field given by its name alone in a case file has index 0,
 * nr1 1 and nr2 1. */
TAVO_C_API tavo_status tavo_case_set_field(tavo_case* c, const char* name, int index, int nr1,
                                           int nr2, const char* value);

/* What a case holds. The texts belong to the case and stay valid until the
 * next call with this case. */
typedef struct tavo_case_info {
  int kind;              /* the data kind */
  const char* period;    /* "YYYYZZ" */
  const char* finanzamt; /* the tax-office number in decimal */
  const char* version;   /* the version attribute */
  int svz;               /* 1 for the registration of the special prepayment */
  size_t field_count;    /* fields, in iteration order */
} tavo_case_info;

TAVO_C_API tavo_status tavo_case_get_info(tavo_case* c, tavo_case_info* out);

typedef struct tavo_field {
  const char* name;
  int index;
  int nr1;
  int nr2;
  const char* value;
} tavo_field;

/* The field at `position` (0 to field_count - 1) in iteration order; its
 * texts belong to the case and stay valid until the next call with it. */
TAVO_C_API tavo_status tavo_case_get_field(tavo_case* c, size_t position, tavo_field* out);

/* --- Validation ----------------------------------------------------------- */

/* Validates the case through the plug-in's validation service for the
 * case's data kind and year. The validation may change the case (adviser
 * data moved out of Kennzahl 09 into their fields). `*out` is a new result
 * for tavo_result_free(); TAVO_E_UNSUPPORTED when no validation service is
 * registered for the kind and year. */
TAVO_C_API tavo_status tavo_validate(const tavo_plugin* plugin, tavo_case* c, tavo_result** out);

TAVO_C_API tavo_status tavo_result_free(tavo_result* result);

TAVO_C_API const char* tavo_result_error(const tavo_result* result);

typedef struct tavo_result_info {
  int code;             /* what the validation service returned: 0 passed, 1 findings */
  int passed;           /* 1 when it returned 0 and reported no finding */
  size_t finding_count; /* findings, in the order they were reported */
} tavo_result_info;

TAVO_C_API tavo_status tavo_result_get_info(const tavo_result* result, tavo_result_info* out);

/* One finding. The texts belong to the result and stay valid until
 * tavo_result_free(). */
typedef struct tavo_finding {
  const char* key;   /* message key, "Kennzahl_UStVA_Negativ" */
  int number;        /* error number */
  const char* text;  /* error number's text, "201" */
  const char* field; /* the field designation */
  int index;
  int nr1;
  int nr2;
  const char* message; /* the message text */
  long line;           /* for a case read from a file: the line of the field's start tag,
                          the case's line for a field the file does not hold; else 0 */
} tavo_finding;

TAVO_C_API tavo_status tavo_result_get_finding(const tavo_result* result, size_t position,
                                               tavo_finding* out);

/* What tavo's JSON lines add to a finding (interface version 3). The texts
 * belong to the result and stay valid until tavo_result_free(). */
typedef struct tavo_finding_detail {
  const char* label; /* what the year's form calls the field (row text, with its section
                        heading where needed), the field name where the form does not show
                        it; null for a finding about the whole return */
  const char* value; /* the field's value, as set or as the file holds it (a character the
                        plug-in's character set cannot hold kept as given); null when the
                        field was not in the case when tavo_validate began */
} tavo_finding_detail;

TAVO_C_API tavo_status tavo_result_get_finding_detail(const tavo_result* result, size_t position,
                                                      tavo_finding_detail* out);

/* --- The host's arithmetic checks ---------------------------------------- */

/* The host's own arithmetic checks of an advance return (data kind 58),
 * beside the plug-in's validation and never changing its result: Kennzahl 83
 * recomputed from the lines of the year's form, entered taxes against their
 * bases. `plugin_result`, when not null, is the result of tavo_validate for
 * the same case: a value with a finding of its own is then left out of the
 * sum. Amounts are integer cents. `*out` is for tavo_arithmetic_free(). */
TAVO_C_API tavo_status tavo_check_arithmetic(tavo_case* c, const tavo_result* plugin_result,
                                             tavo_arithmetic** out);

TAVO_C_API tavo_status tavo_arithmetic_free(tavo_arithmetic* arithmetic);

TAVO_C_API const char* tavo_arithmetic_error(const tavo_arithmetic* arithmetic);

typedef struct tavo_arithmetic_info {
  int applicable;          /* 0: nothing to compute (not kind 58, period 00, year outside
                              the table); then everything else is 0 */
  long long computed_cent; /* Kennzahl 83 as computed */
  int has_entered;         /* Kennzahl 83 was entered and could be read */
  long long entered_cent;
  int has_difference;        /* entered and nothing was left out of the sum */
  long long difference_cent; /* entered minus computed */
  long long tolerance_cent;  /* the largest difference that is no finding */
  int complete;              /* 0 when a line was left out of the sum */
  size_t finding_count;
} tavo_arithmetic_info;

TAVO_C_API tavo_status tavo_arithmetic_get_info(const tavo_arithmetic* arithmetic,
                                                tavo_arithmetic_info* out);

/* One finding of the arithmetic checks; the texts belong to the handle and
 * stay valid until tavo_arithmetic_free(). Its position is always index 0,
 * nr1 1, nr2 1. */
typedef struct tavo_arithmetic_finding {
  const char* key;     /* "Rechnung_..." */
  const char* field;   /* the Kennzahl it concerns, two digits */
  const char* message; /* German */
} tavo_arithmetic_finding;

TAVO_C_API tavo_status tavo_arithmetic_get_finding(const tavo_arithmetic* arithmetic,
                                                   size_t position, tavo_arithmetic_finding* out);

/* --- Case files ----------------------------------------------------------- */

/* A reader of a case file (the same reader as the tavo program): from the
 * file at `path`, or from `size` bytes at `data` (copied; the caller's
 * buffer is not kept). A file that cannot be opened is reported by the first
 * tavo_reader_next(), as an entry of kind TAVO_ENTRY_FILE_ERROR. */
TAVO_C_API tavo_status tavo_reader_open_file(const char* path, tavo_reader** out);
TAVO_C_API tavo_status tavo_reader_open_memory(const void* data, size_t size, tavo_reader** out);

TAVO_C_API tavo_status tavo_reader_free(tavo_reader* reader);

TAVO_C_API const char* tavo_reader_error(const tavo_reader* reader);

typedef enum tavo_entry_kind {
  TAVO_ENTRY_END = 0,       /* the file is done; nothing else is set */
  TAVO_ENTRY_CASE = 1,      /* a case: `c` is set, or `error` says why it was rejected */
  TAVO_ENTRY_ERROR = 2,     /* an input error outside any case; reading goes on */
  TAVO_ENTRY_FILE_ERROR = 3 /* the file cannot be read (further); the last entry */
} tavo_entry_kind;

typedef struct tavo_entry {
  tavo_entry_kind kind;
  int number;        /* TAVO_ENTRY_CASE: the case's number in its file, from 1 */
  long line;         /* line of the case's start tag, or of the error */
  long error_line;   /* line of the error; 0 when there is none */
  const char* error; /* what is wrong, or null; belongs to the reader until its next call */
  tavo_case* c;      /* a case read without error, or null; belongs to the caller
                        (tavo_case_free) */
} tavo_entry;

/* The next entry of the file. It may wait for input as long as the input
 * takes to come (a pipe, a FIFO without a writer); TAVO_E_CANCELLED once the
 * reader was cancelled. */
TAVO_C_API tavo_status tavo_reader_next(tavo_reader* reader, tavo_entry* out);

/* Cancels the reader: a tavo_reader_next() running on another thread returns
 * TAVO_E_CANCELLED within about a tenth of a second, also while it waits for
 * input, and so does every later one. Safe from any thread and from a signal
 * handler: it waits for no lock and sets no message. It must not race with
 * tavo_reader_free() of the same reader. TAVO_E_HANDLE for a handle that is
 * not a live reader; TAVO_E_INTERNAL, very rarely, when the table of handles
 * was being changed at that instant by the thread the signal interrupted:
 * call it again. */
TAVO_C_API tavo_status tavo_reader_cancel(tavo_reader* reader);

/* `check(data)` is asked on the thread in tavo_reader_next() after every
 * block of input the reader takes and at least every tenth of a second while
 * it waits for input; a nonzero answer cancels the reader as
 * tavo_reader_cancel() does. A null `check` removes it. This lets a caller
 * look at its own signals while the reader waits (as an interpreter must). */
TAVO_C_API tavo_status tavo_reader_set_cancel_check(tavo_reader* reader, int (*check)(void* data),
                                                    void* data);

/* --- Field information and templates -------------------------------------- */

/* The meta information of the field (index 0, name, nr1, nr2) for the data
 * kind and year, as the JSON object that `tavo field --format json` prints;
 * {"found":false} when the service does not know the field. `*json` is
 * released with tavo_free(). TAVO_E_UNSUPPORTED for a kind or year that
 * is not supported, with the message tavo gives. */
TAVO_C_API tavo_status tavo_field_info_json(const tavo_plugin* plugin, int kind, int year,
                                            const char* name, int nr1, int nr2, char** json);

/* The forms of the data kind and year, as the JSON list that
 * `tavo forms --format json` prints; released with tavo_free().
 * TAVO_E_UNSUPPORTED as for tavo_field_info_json. */
TAVO_C_API tavo_status tavo_forms_json(const tavo_plugin* plugin, int kind, int year, char** json);

/* The print template of the data kind and year, inflated: an XML document in
 * its own encoding (its declaration names it). `period` null asks with the
 * period of the whole year; else six digits of the same year select the
 * half-year where that matters. `*data` (`*size` bytes, followed by a zero
 * byte that `*size` does not count) is released with tavo_free(). */
TAVO_C_API tavo_status tavo_template(const tavo_plugin* plugin, int kind, int year,
                                     const char* period, char** data, size_t* size);

#ifdef __cplusplus
}
#endif

#endif /* TAVO_C_H_ */
