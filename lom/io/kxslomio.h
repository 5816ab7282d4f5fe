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

/* Loads a file as a reader of that kind, replacing the kind's reader: 1, or 0 with the error
 * state set (KXSLI_ERROR_NOT_XML, KXSLI_ERROR_XML_SYNTAX, KXSLI_ERROR_MODULE). Only this call
 * resets the error state. */
KXSLI_API int KXSLI_Load(const char* pszPath, int nKind);
/* LOM reader: finds the elements at a slash path written without the root element; returns
 * the number of hits held (hits accumulate until KXSLI_Receive(-1)), -1 on failure, 0 when no
 * LOM file is loaded. */
KXSLI_API int KXSLI_Find(const char* pszPath);
/* LOM reader: copies hit nIndex's text and position string ("%04d" per path level); -1 empties
 * the hits. 0 for an index out of range; 1 without a LOM file. */
KXSLI_API int KXSLI_Receive(int nIndex, char* pszValue, char* pszPosition);
/* LOM reader: copies the value of hit nIndex's attribute pszName (ASCII case ignored), leaving
 * the buffer as it was when there is none; -1 empties the attribute lists. 1. */
KXSLI_API int KXSLI_Attribute(int nIndex, const char* pszName, char* pszValue);
/* No effect. 1. */
KXSLI_API int KXSLI_Update(int n1, int n2, int n3);
KXSLI_API int KXSLI_Save(int n);
/* Releases the reader of that kind: 1, or 0 when none is loaded. */
KXSLI_API int KXSLI_Remove(int nKind);
KXSLI_API int KXSLI_GetLastError(void);
KXSLI_API int KXSLI_GetLastErrorEx(void);
/* Copy the report texts into a buffer of KXSLI_REPORT_SIZE bytes; the result means nothing. */
KXSLI_API int KXSLI_GetErrorReport(char* pszReport);
KXSLI_API int KXSLI_GetErrorReportEx(char* pszReport);
/* Manifest reader: sends every node, wParam its depth; the window answers -1 to stop, 0 to go
 * on, or a handle of its own to link to the node. 1 without a manifest. */
KXSLI_API int KXSLI_GetAllItem(const char* pszRootName, KXSLI_HWND hWnd, unsigned int uMsg);
/* Manifest reader: sends the clone series of the node linked to hTreeItem (wParam 0 for the
 * node, 1, 2, ... for its children up to its first sub-item and its metadata's children, then
 * KXSLI_SERIES_END). Nothing for an unknown handle. */
KXSLI_API int KXSLI_FindCloneInfo(uintptr_t hTreeItem, KXSLI_HWND hWnd, unsigned int uMsg);
/* Manifest reader: one clone series per element of that name, in document order. */
KXSLI_API int KXSLI_GetResources(const char* pszElementName, KXSLI_HWND hWnd, unsigned int uMsg);
/* Manifest reader: as KXSLI_GetResources, for the elements having that attribute value. */
KXSLI_API int KXSLI_GetResource(const char* pszElementName, const char* pszAttributeName,
                                const char* pszAttributeValue, KXSLI_HWND hWnd, unsigned int uMsg);

/* Installs the message sender of the node messages (null: every message is answered 0).
 * Returns 1. */
KXSLI_API int KXSLI_SetMessageSender(KXSLI_SendMessageProc pfnSend);

#ifdef __cplusplus
}
#endif

#endif /* KXSLOMIO_H */
