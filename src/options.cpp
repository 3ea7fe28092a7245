#include "options.h"

Options *theOptions = nullptr;

Options::Options()
    : iconSize(80, 80), xSpace(80), ySpace(60), playerFontSize(14), playerFontColor(Qt::black),
      memoFontSize(10), memoFontColor(Qt::gray), lineThickness(2), lineColor(Qt::gray),
      winnerLineThickness(3), winnerLineColor(62, 158, 255)
{
    theOptions = this;
}

Options::~Options()
{
    theOptions = nullptr;
}

bool Options::Load() { return true; }
bool Options::Save() { return true; }
bool Options::ExecDialog(QWidget *) { return false; }
