#pragma once

// Start-up and shut-down of the program.

// Creates the nine windows, each once, in the order in which they read each
// other's fields: main window, alarm window, properties window, design
// chooser, question dialog, history list window, information window, hidden
// search editor, document viewer.
void CreateForms();
// Destroys them again, last made first.
void DestroyForms();

// The whole program: set up the application, make the windows, run the
// message loop until the main window has closed.
int RunKronu(int &argc, char **argv);
