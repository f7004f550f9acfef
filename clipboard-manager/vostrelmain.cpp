#include "clipboard-manager/vostrelmain.h"

TformMain::TformMain(QWidget* parent) : QWidget(parent) {}
