#ifndef TAVO_EXPORT_H_
#define TAVO_EXPORT_H_

// Everything the host library offers its plug-ins and programs carries default
// visibility, so that a plug-in built with hidden visibility can still link
// against it.
#define TAVO_HOST_API __attribute__((visibility("default")))

#endif  // TAVO_EXPORT_H_
