#ifndef PLAUSA_FRAME_PLAUSA_EXPORT_H_
#define PLAUSA_FRAME_PLAUSA_EXPORT_H_

// Marks what libplausa.so offers its host: the exports of frame/ and the
// exported class KennzahlPlan. The plug-in is built with hidden visibility;
// only marked names can reach the dynamic symbol table, and of those the
// linker version script from frame/exports.txt keeps exactly the listed ones.
#define PLAUSA_EXPORT __attribute__((visibility("default")))

#endif  // PLAUSA_FRAME_PLAUSA_EXPORT_H_
