/* The exported interface of libKXSLomForm.so, which shows a borrowed LOM metadata record on
 * the LOM dialog. Every export has C linkage and returns int, 1 for success; strings are
 * zero-terminated code page 932 text. The library never copies, changes or frees the record. */
#ifndef KXSLOMFORM_H
#define KXSLOMFORM_H

#if defined(KXSLOMFORM_BUILDING)
#define KXSLF_API __attribute__((visibility("default")))
#else
#define KXSLF_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the report buffers of KXSLF_GetErrorReport and KXSLF_GetErrorReportEx. */
#define KXSLF_REPORT_SIZE 256

/* The caller's window that the dialog is shown over: a wxWindow of the calling program, which
 * runs the wxWidgets application the dialog belongs to. */
typedef void* KXSLF_HWND;

/* Shows the LOM dialog modally over hParent: 1 when it was closed with OK, else 0. */
KXSLF_API int KXSLF_Disp(KXSLF_HWND hParent, const char* pszTitle);
/* Lends a LomMetadata record (nine block pointers in LOM order) until KXSLF_Detach. */
KXSLF_API int KXSLF_Attach(void* pLomMetadata);
KXSLF_API int KXSLF_Detach(void);
KXSLF_API int KXSLF_GetLastError(void);
KXSLF_API int KXSLF_GetLastErrorEx(void);
KXSLF_API int KXSLF_GetErrorReport(char* pszReport);
KXSLF_API int KXSLF_GetErrorReportEx(char* pszReport);

#ifdef __cplusplus
}
#endif

#endif /* KXSLOMFORM_H */
