#include "app/UserOptions.h"

#include "app/App.h"

UserOptions::UserOptions() : dbFolder(App::DataFolderPath()) {}
