#ifndef PLAUSA_GEMEINSAM_WERTE_API_H_
#define PLAUSA_GEMEINSAM_WERTE_API_H_

// The code of this folder is compiled into both the host library and the
// plug-in. The host exports it; the plug-in keeps a hidden copy of its own (a
// real host's copy is not ours to rely on), built with PLAUSA_WERTE_VERBORGEN.
#if defined(PLAUSA_WERTE_VERBORGEN)
#define PLAUSA_WERTE_API
#else
#define PLAUSA_WERTE_API __attribute__((visibility("default")))
#endif

// An interface a host offers its plug-ins: exported on either side, its
// identity (vtable, type information) kept in the host library alone.
#define PLAUSA_HOST_SCHNITTSTELLE __attribute__((visibility("default")))

#endif  // PLAUSA_GEMEINSAM_WERTE_API_H_
