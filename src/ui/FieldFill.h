#pragma once

class QWidget;

// The light grey ground of the pages' text fields and notes areas.
void FillAsField(QWidget* field);
