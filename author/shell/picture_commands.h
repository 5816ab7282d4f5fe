// The main window's commands that bring a picture in from outside: a picture pasted from the
// clipboard, a part of the screen captured, a page scanned, and the choice of the scanner.
// Each picture is written as a 24-bit JPEG file (quality 100) among the application's picture
// files and inserted as a figure item after the item selected in the tree.
#pragma once

namespace kx {

class CMainFrame;

/// Binds ID_INSERT_CAPTURE, ID_INSERT_SCANNER and ID_OPTIONS_TWAIN_SOURCE to the frame and makes
/// them known as handled.
void BindPictureCommands(CMainFrame& frame);

/// True when the clipboard holds a picture (the paste command takes it before HTML).
[[nodiscard]] bool ClipboardHoldsPicture();
/// The paste command's picture half: the clipboard's picture in 24 bits as a new JPEG file, then
/// a figure item; "イメージの貼り付けに失敗しました。" and nothing inserted when it cannot be written.
void PasteClipboardPicture(CMainFrame& frame);

}  // namespace kx
