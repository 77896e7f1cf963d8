#include "ui/CustomPopupMenu.h"

CustomPopupMenu::CustomPopupMenu(QWidget* parent) : QComboBox(parent) {}
