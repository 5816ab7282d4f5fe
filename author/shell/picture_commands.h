// The main window's commands that bring a picture in from outside: a picture pasted from the
// clipboard, a part of the screen captured, a page scanned, and the choice of the scanner.
// Each picture is written as a 24-bit JPEG file (quality 100) among the application's picture
// files and inserted as a figure item after the item selected in the tree.
#pragma once

class wxDataFormat;

namespace kx {

class CMainFrame;

/// Binds ID_INSERT_CAPTURE, ID_INSERT_SCANNER and ID_OPTIONS_TWAIN_SOURCE to the frame and makes
/// them known as handled.
void BindPictureCommands(CMainFrame& frame);

/// The paste command's picture half: the clipboard's picture in format (one of
/// ClipboardPictureFormats) in 24 bits as a new JPEG file, then a figure item. Its owner is
/// waited for at most CLIPBOARD_ANSWER_BOUND. False, with nothing inserted nor told, when it did
/// not answer within it; one that has no such picture or gives one that cannot be read or written
/// gets "イメージの貼り付けに失敗しました。" and nothing inserted.
[[nodiscard]] bool PasteClipboardPicture(CMainFrame& frame, const wxDataFormat& format);

}  // namespace kx
