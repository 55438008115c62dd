/* A C program that checks VAT advance returns through the C interface of the
 * plausa host (tavo_c.h): opens the plug-in that lies beside libtavo_c.so,
 * validates one return as given and once with a decimal comma in
 * Kennzahl 83, and then every case of the case files on the command line.
 * Prints what the plug-in reports; exits with 1 when the two returns do not
 * give what was expected, 2 when the plug-in cannot be used.
 *   tavo_c_beispiel [CASE-FILE...]
 */
#include <stdio.h>
#include <string.h>

#include "tavo_c.h"

/* Prints the findings of `c` and returns how many there were, or -1. */
static long pruefe(const tavo_plugin* plugin, tavo_case* c, const char* titel) {
  tavo_result* ergebnis = NULL;
  tavo_result_info info;
  size_t i;
  if (tavo_validate(plugin, c, &ergebnis) != TAVO_OK) {
    printf("%s: not validated: %s\n", titel, tavo_plugin_error(plugin));
    return -1;
  }
  tavo_result_get_info(ergebnis, &info);
  printf("%s: %s\n", titel, info.passed ? "passed" : "findings");
  for (i = 0; i < info.finding_count; ++i) {
    tavo_finding befund;
    tavo_result_get_finding(ergebnis, i, &befund);
    printf("  %s %d, field %s: %s\n", befund.key, befund.number, befund.field, befund.message);
  }
  tavo_result_free(ergebnis);
  return (long)info.finding_count;
}

static long pruefe_datei(const tavo_plugin* plugin, const char* pfad) {
  tavo_reader* leser = NULL;
  tavo_entry eintrag;
  long faelle = 0;
  if (tavo_reader_open_file(pfad, &leser) != TAVO_OK) return -1;
  while (tavo_reader_next(leser, &eintrag) == TAVO_OK && eintrag.kind != TAVO_ENTRY_END) {
    char titel[512];
    if (eintrag.c == NULL) {
      printf("%s:%ld: %s\n", pfad, eintrag.error_line ? eintrag.error_line : eintrag.line,
             eintrag.error != NULL ? eintrag.error : "cannot be read");
      continue;
    }
    snprintf(titel, sizeof(titel), "%s, case %d", pfad, eintrag.number);
    pruefe(plugin, eintrag.c, titel);
    tavo_case_free(eintrag.c); /* the reader hands the case to us */
    ++faelle;
  }
  tavo_reader_free(leser);
  return faelle;
}

int main(int argc, char** argv) {
  static const char* const felder[][2] = {
      {"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}};
  tavo_plugin* plugin = NULL;
  tavo_case* fall = NULL;
  const char* version = NULL;
  long ohneKomma;
  long mitKomma;
  size_t i;
  int a;
  if (tavo_open(NULL, &plugin) != TAVO_OK) {
    fprintf(stderr, "tavo_c_beispiel: %s\n", tavo_last_error());
    return 2;
  }
  tavo_version(plugin, TAVO_VERSION_PRODUCT, &version);
  printf("plug-in %s\n", version);

  tavo_case_new(58, "201103", "2801", "201101", &fall);
  for (i = 0; i < sizeof(felder) / sizeof(felder[0]); ++i) {
    tavo_case_set_field(fall, felder[i][0], 0, 1, 1, felder[i][1]);
  }
  ohneKomma = pruefe(plugin, fall, "March 2011");
  tavo_case_set_field(fall, "83", 0, 1, 1, "190,00");
  mitKomma = pruefe(plugin, fall, "March 2011, Kennzahl 83 with a decimal comma");
  tavo_case_free(fall);

  for (a = 1; a < argc; ++a) {
    if (pruefe_datei(plugin, argv[a]) < 0) printf("%s: not read: %s\n", argv[a], tavo_last_error());
  }
  tavo_close(plugin);
  return ohneKomma == 0 && mitKomma > 0 ? 0 : 1;
}
