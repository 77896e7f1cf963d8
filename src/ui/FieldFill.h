#pragma once

class QLineEdit;
class QWidget;

// The light grey ground of the pages' text fields and notes areas.
void FillAsField(QWidget* field);
// A text that the program puts into the field shows from its beginning, so a
// long name or place reads from its first letter; typing is left as it is.
void ShowFilledTextFromItsBeginning(QLineEdit* field);
