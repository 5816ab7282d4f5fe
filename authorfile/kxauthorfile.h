/* The exported interface of libKXAuthorFile.so, which turns one saved page file of a DB
 * teaching material into the page, the DB page fragment or the DB header text file that the
 * learner side reads. Every export has C linkage. Strings are zero-terminated code page 932
 * text (paths as the program stores them); flags are one byte, 1 for success or on, 0 for
 * failure or off. The library keeps one document from LoadKxaFiles to ReleaseKxaFiles; its
 * calls are made from one thread, one sequence at a time:
 *   SetProjectType, AddKxaFile, LoadKxaFiles, SaveHtmlFileForDB or SaveHeaderFileForDB,
 *   ReleaseKxaFiles.
 * The outputs are written into the folder of the first file added. Messages for the user (a
 * file that cannot be opened or written) go to the message procedure the caller sets; without
 * one the library shows and prints nothing. */
#ifndef KXAUTHORFILE_H
#define KXAUTHORFILE_H

#include <stdint.h>

#if defined(KXAUTHORFILE_BUILDING)
#define KXA_API __attribute__((visibility("default")))
#else
#define KXA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A one-byte flag. */
typedef unsigned char KXA_BOOL;

/* The icon of a message: none, information, exclamation, error, question. */
#define KXA_ICON_NONE 0
#define KXA_ICON_INFORMATION 1
#define KXA_ICON_EXCLAMATION 2
#define KXA_ICON_ERROR 3
#define KXA_ICON_QUESTION 4

/* Shows (or logs) one message for the user; pszText is valid during the call only. */
typedef void (*KXA_MessageProc)(const char* pszText, int nIcon, void* pContext);

/* Adds a page file. nPoints 0 keeps every question's own points; any other value becomes the
 * points of every question of that file. 0 only when memory ran out. */
KXA_API KXA_BOOL AddKxaFile(const char* pszPath, uint32_t nPoints);
/* Loads every added file into one document: the first gives the material, the others add
 * their items. 0 when no file was added, a file cannot be opened (after a message), is no page
 * file of a readable version or is damaged, or a question has no points (no points value given
 * and automatic allocation off). */
KXA_API KXA_BOOL LoadKxaFiles(void);
/* Drops the document and the list of added files. */
KXA_API void ReleaseKxaFiles(void);
/* Writes the complete page pszName beside the first file: bPreview leaves the saving of answer
 * details out; the three settings replace the page file's own. */
KXA_API KXA_BOOL SaveHtmlFile(const char* pszName, KXA_BOOL bPreview, KXA_BOOL bShowRightWrong,
                              KXA_BOOL bChoicesAsCheckBoxes, KXA_BOOL bClickAreasAsRectangles);
/* Writes the DB page fragment pszName (the sections of the items only) of page nPage. */
KXA_API KXA_BOOL SaveHtmlFileForDB(const char* pszName, KXA_BOOL bPreview, int nPage,
                                   KXA_BOOL bShowRightWrong, KXA_BOOL bChoicesAsCheckBoxes,
                                   KXA_BOOL bClickAreasAsRectangles);
/* Writes the DB header text file pszName of the material: nScored above 0 gives the score
 * button's caption, nQuestions the number of questions, nProjectType the project type. */
KXA_API KXA_BOOL SaveHeaderFileForDB(const char* pszName, KXA_BOOL bPreview,
                                     unsigned char nScored, int nQuestions, int nProjectType);
/* The target browser of the outputs: 0 Internet Explorer, 1 Netscape. */
KXA_API void SetProjectType(int nBrowser);
/* The version of the first loaded file; 0 without a document. */
KXA_API uint32_t GetFileVersion(void);
/* The procedure that receives the library's messages (null: none) and its context. */
KXA_API void SetKxaMessageProc(KXA_MessageProc pfnProc, void* pContext);

#ifdef __cplusplus
}
#endif

#endif /* KXAUTHORFILE_H */
