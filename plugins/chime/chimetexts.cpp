/*
 * Keeps the chime's user-facing texts as one ChimeTexts table per language and picks a table by
 * the locale's language. Each table is filled by position, so its strings must follow the struct's
 * field order exactly. Every translation keeps "%1" wherever the English text has it, because
 * callers fill those places with QString::arg. The '&' in labels marks the Qt keyboard shortcut
 * letter, so each language picks its own letter.
 */
#include "chimetexts.h"

namespace {

// The fallback table for every language that For does not list.
const ChimeTexts kEnglish = {
    "Hourly chime",
    "Sounds a chime at the full hours you choose, with a sound file of your own. "
    "Press Configure to choose them.",
    "Hours: %1.",
    "none",
    "Sound: %1.",
    "the terminal bell",
    "&Sound file:",
    "Browse",
    "Chooses the sound file of the chime",
    "Choose the Chime's Sound",
    "Sound files (*.oga *.ogg *.wav *.flac *.mp3);;All files (*)",
    "&Play",
    "Plays the sound file now",
    "Chime at these hours",
    "&All",
    "&None",
    "The chime's settings cannot be saved: %1",
};

const ChimeTexts kRussian = {
    "Ежечасный сигнал",
    "Подаёт сигнал в выбранные вами полные часы, со звуковым файлом по вашему выбору. "
    "Нажмите «Настроить», чтобы выбрать их.",
    "Часы: %1.",
    "нет",
    "Звук: %1.",
    "звонок терминала",
    "&Звуковой файл:",
    "Обзор",
    "Выбирает звуковой файл сигнала",
    "Выбор звука сигнала",
    "Звуковые файлы (*.oga *.ogg *.wav *.flac *.mp3);;Все файлы (*)",
    "&Прослушать",
    "Проигрывает звуковой файл сейчас",
    "Сигнал в эти часы",
    "&Все",
    "&Ни одного",
    "Не удаётся сохранить настройки сигнала: %1",
};

const ChimeTexts kUkrainian = {
    "Щогодинний сигнал",
    "Подає сигнал у вибрані вами повні години, зі звуковим файлом на ваш вибір. "
    "Натисніть «Налаштувати», щоб вибрати їх.",
    "Години: %1.",
    "немає",
    "Звук: %1.",
    "дзвінок термінала",
    "&Звуковий файл:",
    "Огляд",
    "Вибирає звуковий файл сигналу",
    "Вибір звуку сигналу",
    "Звукові файли (*.oga *.ogg *.wav *.flac *.mp3);;Усі файли (*)",
    "&Прослухати",
    "Відтворює звуковий файл зараз",
    "Сигнал о цих годинах",
    "&Усі",
    "&Жодної",
    "Не вдається зберегти налаштування сигналу: %1",
};

}  // namespace

const ChimeTexts& ChimeTexts::For(QLocale::Language language) {
    // Only Russian and Ukrainian have tables of their own; any other language value returns the
    // English table.
    switch (language) {
        case QLocale::Russian:
            return kRussian;
        case QLocale::Ukrainian:
            return kUkrainian;
        default:
            return kEnglish;
    }
}
