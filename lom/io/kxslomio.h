/* The exported interface of libKXSLomIO.so, the LOM metadata and IMS manifest reader.
 * Every export has C linkage and returns int, 1 for success unless stated. Strings are
 * zero-terminated code page 932 text. Node data are handed to the caller's window through the
 * message sender that the caller installs with KXSLI_SetMessageSender (the stand-in for the
 * system's synchronous send-message call). */
#ifndef KXSLOMIO_H
#define KXSLOMIO_H

#include <stdint.h>

#if defined(KXSLOMIO_BUILDING)
#define KXSLI_API __attribute__((visibility("default")))
#else
#define KXSLI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reader kinds. */
#define KXSLI_KIND_LOM 0
#define KXSLI_KIND_MANIFEST 1

/* Error codes of KXSLI_GetLastError. */
#define KXSLI_ERROR_NOT_XML ((int)0xFFFF0000)
#define KXSLI_ERROR_XML_SYNTAX ((int)0xFFFF0002)
#define KXSLI_ERROR_MODULE ((int)0xFFFF9001)

/* Size of the report buffers of KXSLI_GetErrorReport and KXSLI_GetErrorReportEx. */
#define KXSLI_REPORT_SIZE 256
/* Size of the value and position buffers of KXSLI_Receive and KXSLI_Attribute: longer texts
 * are cut to KXSLI_VALUE_SIZE - 1 bytes on a character boundary. */
#define KXSLI_VALUE_SIZE 2008

/* wParam of the message that ends a clone series; its lParam is the number of node messages. */
#define KXSLI_SERIES_END 0x7FFFFFFF

/* A window of the caller, as the caller knows it. */
typedef void* KXSLI_HWND;

/* One node-data array, the lParam of a node message: element 0 the node's name, element 1 its
 * text, then the name and value of each attribute. Valid only during the message. */
typedef struct KXSLI_NodeData {
    int nCount;
    const char* const* ppszItems;
} KXSLI_NodeData;

/* Sends one message synchronously to the caller's window and returns the window's answer. */
typedef intptr_t (*KXSLI_SendMessageProc)(KXSLI_HWND hWnd, unsigned int uMsg, uintptr_t wParam,
                                          intptr_t lParam);

KXSLI_API int KXSLI_Load(const char* pszPath, int nKind);
KXSLI_API int KXSLI_Find(const char* pszPath);
KXSLI_API int KXSLI_Receive(int nIndex, char* pszValue, char* pszPosition);
KXSLI_API int KXSLI_Attribute(int nIndex, const char* pszName, char* pszValue);
KXSLI_API int KXSLI_Update(int n1, int n2, int n3);
KXSLI_API int KXSLI_Save(int n);
KXSLI_API int KXSLI_Remove(int nKind);
KXSLI_API int KXSLI_GetLastError(void);
KXSLI_API int KXSLI_GetLastErrorEx(void);
KXSLI_API int KXSLI_GetErrorReport(char* pszReport);
KXSLI_API int KXSLI_GetErrorReportEx(char* pszReport);
KXSLI_API int KXSLI_GetAllItem(const char* pszRootName, KXSLI_HWND hWnd, unsigned int uMsg);
KXSLI_API int KXSLI_FindCloneInfo(uintptr_t hTreeItem, KXSLI_HWND hWnd, unsigned int uMsg);
KXSLI_API int KXSLI_GetResources(const char* pszElementName, KXSLI_HWND hWnd, unsigned int uMsg);
KXSLI_API int KXSLI_GetResource(const char* pszElementName, const char* pszAttributeName,
                      const char* pszAttributeValue, KXSLI_HWND hWnd, unsigned int uMsg);

/* Installs the message sender of the node messages (null: every message is answered 0).
 * Returns 1. */
KXSLI_API int KXSLI_SetMessageSender(KXSLI_SendMessageProc pfnSend);

#ifdef __cplusplus
}
#endif

#endif /* KXSLOMIO_H */
