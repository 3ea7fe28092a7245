#ifndef STARTUPLANGUAGE_H
#define STARTUPLANGUAGE_H

#include <QString>

// The interface language as the settings store keeps it. The store keeps the
// language codes of the toolkit generation that first wrote them; Qt 6
// numbers its languages differently, so they are mapped here and never taken
// from QLocale.
namespace StartupLanguage {

constexpr int StoredChinese = 25;
constexpr int StoredEnglish = 31;

extern const QString Key;

// The stored code of the language to start in: the one the Language menu
// stored, or the system locale's (unless the application has set another
// default locale) while none is stored.
int Stored(int storedValue);
// The same read from the settings store.
int Stored();

} // namespace StartupLanguage

#endif // STARTUPLANGUAGE_H
