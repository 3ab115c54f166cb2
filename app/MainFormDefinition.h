#pragma once
// The menu window's definition: builds every component of TfMain, record by record.

class TfMain;

// Creates the window's components in definition order, each owned by Form and stored in its
// field; binds the events to Form's handlers; then tells every component that loading ended.
void LoadMainFormDefinition(TfMain& Form);
