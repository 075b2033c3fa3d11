#pragma once

// Tells Qt's accessibility what the program's own widgets are: its windows
// are windows (Qt takes a plain top-level widget for a filler, whose title a
// screen reader does not say) and the results chart is a chart. Called once
// the application object exists.
void installAccessibleRoles();
