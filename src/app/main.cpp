#include "Application.h"
#include "DataModule.h"
#include "MainForm.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // The data module outlives the window: it writes the settings once the window is gone.
    TDM dataModule(ShowException);
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
