#ifndef TAVO_EXPORT_H_
#define TAVO_EXPORT_H_

// Everything the host library offers its plug-ins and programs carries default
// visibility, so that a plug-in built with hidden visibility can still link
// against it.
#define TAVO_HOST_API __attribute__((visibility("default")))

// Value classes whose code is compiled into both the host library and the
// plug-in: exported by the host, hidden inside the plug-in.
#if defined(TAVOHOST_BUILDING) || !defined(PLAUSA_BUILDING)
#define TAVO_VALUE_API __attribute__((visibility("default")))
#else
#define TAVO_VALUE_API
#endif

#endif  // TAVO_EXPORT_H_
