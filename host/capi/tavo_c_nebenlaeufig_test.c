/* One opened plug-in shared by eight threads, each with cases and results
 * of its own: every thread's results equal the serial ones, and field
 * information and templates are asked at the same time. Then one case used
 * by two threads at once, against the rules: a call that meets the other
 * thread's answers TAVO_E_BUSY and changes nothing. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tavo_c.h"

/* kFaelle sizes both kFelder and seriell, so a further case needs its row in kFelder. Over 200
   rounds a thread runs cases 0 and 1 67 times each and case 2 66 times. */
enum { kThreads = 8, kRunden = 200, kFaelle = 3 };

/* Each row needs exactly three name and value pairs, because pruefe sets three without looking for
   an end. main expects row 0 to give "0/0/0" and row 1 to give code 1; row 2 is only compared with
   its own serial result. Row 0 also fills the shared case. */
static const char* const kFelder[kFaelle][3][2] = {
    {{"09", "12345"}, {"83", "0.00"}, {"81", "0"}},
    {{"09", "12345"}, {"83", "1900,00"}, {"81", "10000"}},
    {{"09", "12345"}, {"36", "190.00"}, {"38", "5"}},
};

/* Set in main before a thread starts and closed after the joins, so the threads only read the
   pointer. */
static tavo_plugin* plugin = NULL;

/* A summary of one validation: status, code and the findings' keys, fields
 * and labels. */
static void pruefe(int fall, char* zusammenfassung, size_t groesse) {
  tavo_case* c = NULL;
  tavo_result* r = NULL;
  tavo_result_info info;
  size_t i;
  int n;
  memset(&info, 0, sizeof(info));
  if (tavo_case_new(58, "201103", "2801", "201101", &c) != TAVO_OK) {
    /* The failure becomes the summary, so the caller's text comparison picks it up without a
       separate return value. */
    snprintf(zusammenfassung, groesse, "case_new failed: %s", tavo_last_error());
    return;
  }
  for (i = 0; i < 3; ++i) tavo_case_set_field(c, kFelder[fall][i][0], 0, 1, 1, kFelder[fall][i][1]);
  tavo_status s = tavo_validate(plugin, c, &r);
  if (s == TAVO_OK) tavo_result_get_info(r, &info);
  n = snprintf(zusammenfassung, groesse, "%d/%d/%zu", (int)s, info.code, info.finding_count);
  /* snprintf returns the length it wanted to write, so n can pass groesse. With 1024 bytes and n
     at 1030 the loop ends with a cut text; without this test groesse - n would wrap to a huge
     size. */
  for (i = 0; s == TAVO_OK && i < info.finding_count && n > 0 && (size_t)n < groesse; ++i) {
    tavo_finding b;
    tavo_finding_detail d;
    tavo_result_get_finding(r, i, &b);
    tavo_result_get_finding_detail(r, i, &d);
    n += snprintf(zusammenfassung + n, groesse - (size_t)n, " %s:%s:%s", b.key, b.field,
                  d.label != NULL ? d.label : "-");
  }
  tavo_result_free(r);
  tavo_case_free(c);
}

/* main fills this before it creates the threads and nobody writes it later, so it needs no lock.
   Its rows are as long as text in arbeite, so a long summary is cut at the same place in both. */
static char seriell[kFaelle][1024];

static void* arbeite(void* arg) {
  long fehler = 0;
  int runde;
  (void)arg;
  for (runde = 0; runde < kRunden; ++runde) {
    char text[1024];
    int fall = runde % kFaelle;
    pruefe(fall, text, sizeof(text));
    if (strcmp(text, seriell[fall]) != 0) ++fehler;
    /* True in rounds 0, 50, 100 and 150, so these calls run while other threads are validating. */
    if (runde % 50 == 0) {
      char* json = NULL;
      size_t groesse = 0;
      if (tavo_field_info_json(plugin, 58, 2011, "83", 0, 0, &json) != TAVO_OK) ++fehler;
      tavo_free(json);
      /* Without this reset, a tavo_template that failed and left json alone would make the next
         tavo_free release the first block again. */
      json = NULL;
      if (tavo_template(plugin, 58, 2011, NULL, &json, &groesse) != TAVO_OK) ++fehler;
      tavo_free(json);
    }
  }
  /* The count itself travels in the pointer and main casts it back to long, so there is no memory
     to hand over. */
  return (void*)fehler;
}

/* Two threads on one case. */
enum { kGeteilteRunden = 20000 };
static tavo_case* geteilt = NULL;

/* Each thread has its own, and the sums are read after both joins, so the counters need no lock. */
typedef struct Zaehler {
  long belegt; /* TAVO_E_BUSY, with its message */
  long fehler; /* any other failure, or a busy status without the message */
} Zaehler;

/* The message is fetched first, before the call to tavo_status_name, so that it belongs to the
   call that gave s. TAVO_OK counts as neither. */
static void zaehle(Zaehler* z, tavo_status s) {
  const char* meldung = tavo_last_error();
  if (s == TAVO_E_BUSY && strstr(meldung, "in use by a call on another thread") != NULL) {
    ++z->belegt;
  } else if (s != TAVO_OK) {
    fprintf(stderr, "shared case: %s (%s)\n", tavo_status_name(s), meldung);
    ++z->fehler;
  }
}

static void* pruefe_geteilt(void* arg) {
  Zaehler* z = (Zaehler*)arg;
  int runde;
  /* Each thread stops at its own first busy answer; the round limit ends the test if the two never
     meet. */
  for (runde = 0; runde < kGeteilteRunden && z->belegt == 0; ++runde) {
    tavo_result* r = NULL;
    tavo_status s = tavo_validate(plugin, geteilt, &r);
    zaehle(z, s);
    if (s == TAVO_OK) tavo_result_free(r);
  }
  return NULL;
}

static void* aendere_geteilt(void* arg) {
  Zaehler* z = (Zaehler*)arg;
  int runde;
  for (runde = 0; runde < kGeteilteRunden && z->belegt == 0; ++runde) {
    tavo_field feld;
    tavo_case_info info;
    /* The value alternates between "0" and "10000", so the case really changes under the
       validating thread. The two reads that follow can be answered busy as well as the write. */
    zaehle(z, tavo_case_set_field(geteilt, "81", 0, 1, 1, runde % 2 ? "10000" : "0"));
    zaehle(z, tavo_case_get_field(geteilt, 0, &feld));
    zaehle(z, tavo_case_get_info(geteilt, &info));
  }
  return NULL;
}

static int test_geteilter_fall(void) {
  pthread_t a, b;
  Zaehler za = {0, 0}, zb = {0, 0};
  tavo_result* r = NULL;
  tavo_result_info info;
  int i;
  tavo_case_new(58, "201103", "2801", "201101", &geteilt);
  for (i = 0; i < 3; ++i) tavo_case_set_field(geteilt, kFelder[0][i][0], 0, 1, 1, kFelder[0][i][1]);
  pthread_create(&a, NULL, pruefe_geteilt, &za);
  pthread_create(&b, NULL, aendere_geteilt, &zb);
  pthread_join(a, NULL);
  pthread_join(b, NULL);
  /* At least one busy answer is required: a run in which the threads never met has shown nothing
     and counts as failed. */
  if (za.fehler + zb.fehler != 0 || za.belegt + zb.belegt == 0) {
    fprintf(stderr, "shared case: %ld busy answers, %ld failures\n", za.belegt + zb.belegt,
            za.fehler + zb.fehler);
    return 1;
  }
  /* Afterwards the case is whole and in one thread's hands again. */
  tavo_case_set_field(geteilt, "81", 0, 1, 1, "0");
  /* Field 81 may still hold "10000" from the last round; with "0" set again the case equals row 0,
     which gives code 0. The case is freed last, after its result has been read. */
  if (tavo_validate(plugin, geteilt, &r) != TAVO_OK || tavo_result_get_info(r, &info) != TAVO_OK ||
      info.code != 0 || tavo_case_free(geteilt) != TAVO_OK) {
    fprintf(stderr, "shared case afterwards: %s\n", tavo_last_error());
    return 1;
  }
  tavo_result_free(r);
  return 0;
}

int main(void) {
  pthread_t threads[kThreads];
  long fehler = 0;
  int i;
  if (tavo_open(NULL, &plugin) != TAVO_OK) {
    fprintf(stderr, "tavo_open: %s\n", tavo_last_error());
    return 1;
  }
  for (i = 0; i < kFaelle; ++i) pruefe(i, seriell[i], sizeof(seriell[i]));
  /* Checks the reference itself, since eight threads could otherwise agree on the same wrong
     result. For row 1 the number of findings is left open. */
  if (strcmp(seriell[0], "0/0/0") != 0 || strncmp(seriell[1], "0/1/", 4) != 0) {
    fprintf(stderr, "unexpected serial results: %s | %s\n", seriell[0], seriell[1]);
    return 1;
  }
  for (i = 0; i < kThreads; ++i) pthread_create(&threads[i], NULL, arbeite, NULL);
  /* All threads are joined before tavo_close, so none can still be using the plug-in. */
  for (i = 0; i < kThreads; ++i) {
    void* ergebnis = NULL;
    pthread_join(threads[i], &ergebnis);
    fehler += (long)ergebnis;
  }
  if (fehler == 0 && test_geteilter_fall() != 0) fehler = 1;
  tavo_close(plugin);
  if (fehler != 0) {
    fprintf(stderr, "%ld results differed from the serial ones\n", fehler);
    return 1;
  }
  puts("tavo_c_nebenlaeufig_test: all passed");
  return 0;
}
