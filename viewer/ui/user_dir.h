// orvexv --user-dir: the per-user folder that the desktop entry starts the viewer in, so
// that orvexv.ini and the control file it names live there and not in the home folder.
#pragma once

#include <QString>
#include <QStringList>

namespace orvex::viewer {

// True when the command line asks for the per-user folder; other arguments are ignored.
bool WantsUserDir(const QStringList& arguments);

// $XDG_CONFIG_HOME/orvex, by default ~/.config/orvex.
QString UserDir();

// Creates the folder where it is missing (only its owner may enter what is created, as
// with the other XDG base folders) and makes it the current directory. False, with the
// message for the user in `error`, when either fails.
bool EnterUserDir(QString& error);

}  // namespace orvex::viewer
