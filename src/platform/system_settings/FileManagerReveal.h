#pragma once

#include <QString>

class ProgramLauncher;

// Shows a file in the desktop's file manager.
namespace FileManagerReveal {

// Asks the file manager to show `path` selected (org.freedesktop.FileManager1.ShowItems on
// the session bus, without waiting for the answer); when no file manager answers, opens the
// file's folder with xdg-open through `launcher`, which must outlive the call's answer.
void reveal(const QString &path, ProgramLauncher *launcher);

// The fallback alone: xdg-open on the folder of `path`. False when it could not be started.
bool openFolder(const QString &path, ProgramLauncher *launcher);

} // namespace FileManagerReveal
