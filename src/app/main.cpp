#include "Application.h"
#include "MainForm.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
