// KXSBuilder: the SCORM package builder.
#include <wx/app.h>

#include "kxsb_wx_app.h"

int main(int argc, char** argv) {
    wxApp::SetInstance(new kx::sb::KXSBuilderWxApp);  // wxEntry deletes it
    return wxEntry(argc, argv);
}
