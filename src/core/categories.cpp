#include "categories.h"

#include <QString>

#include <array>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The categories in the order of their numbers.
// clang-format off
const std::array<Category, CategoryCount> Categories = {{
    {u"(1) Странствия", 0x0000FF,
     u"1. Странствия, туризм, археологи; профессии, связанные с длительными дальними экспедициями, командировками и т.д.)"},
    {u"(2) Наука", 0xFF0000, u"2. Наука (научные работники, исследователи и т.д.)"},
    {u"(3) Медицина", 0x008000, u"3. Медицина (врачи, фельдшеры, физиотерапевты и т.д.)"},
    {u"(4) Торговля", 0x000000, u"4. Торговля, сервис и т.д."},
    {u"(5) Духовность", 0x00FFFF, u"5. Духовность (служение Богу, священники, послушники и т.д.)"},
    {u"(6) Инженеры", 0x808080, u"6. Программисты, конструкторы, инженеры..."},
    {u"(7) Героический труд", 0x00FF00,
     u"7. \"Героический труд\" (службы безопасности, спасатели, пожарники и т.д.)"},
    {u"(8) Артисты", 0xFFFF00, u"8. Артисты (TV, радио, кино, театр и т.д.)"},
    {u"(9) Рабочие", 0xFF00FF, u"9. Ручной труд (обычное промышленное производство)"},
    {u"(10) Юристы, политологи", 0xFF0000, u"10. Юристы, политики, социологи"},
    {u"(11) Тяжелая пром-ть", 0x008000,
     u"11. Тяжелое производство (строители, нефтяники, металлурги)"},
    {u"(12) Экономика", 0x0000FF, u"12. Экономика и бизнес"},
    {u"(13) Худ. тв-во", 0x000000,
     u"13. \"Творцы-сочинители\" (творческие журналисты, художники, музыканты, поэты)"},
    {u"(14) Дом. хоз-во", 0x808080, u"14. Создание уюта, домашнее хозяйство, воспитание детей"},
    {u"(15) Авантюризм", 0x00FFFF, u"15. Склонность к авантюрным действиям"},
    {u"(16) Управление", 0x800000, u"16. Управление (менеджеры, чиновники, служащие...)"},
    {u"(17) Свободные профессии", 0x000080, u"17. Склонность к свободным профессиям"},
    {u"(18) Сельск. хоз.", 0x808000, u"18. Сельское хозяйство, фермерство и т.д."},
    {u"(19) Образование", 0x800080, u"19. Педагоги, психологи, социальные работники"},
    {u"(20) Транспорт", 0xC0C0C0, u"20. Транспорт (пассажирские и городские перевозки)"},
}};
// clang-format on

} // namespace

void checkCategoryNumber(int k)
{
    // Shown in the error box if it ever reaches the application's last net.
    if (k < 1 || k > CategoryCount)
        throw std::out_of_range(QString(u"Нет направления с номером %1"_s).arg(k).toStdString());
}

const Category &categoryByNumber(int k)
{
    checkCategoryNumber(k);
    return Categories[k - 1];
}

int CategoryScore(const AnswerTable &answers, int k)
{
    // The track bar gives 0..10, but the table holds whatever ints it is
    // given. Summed in 64 bits, five of them cannot overflow, where a sum in
    // int could, and signed overflow is undefined behaviour. The conversion
    // back keeps the low 32 bits (defined since C++20), the result that
    // two's-complement 32-bit arithmetic gives.
    checkCategoryNumber(k);
    std::int64_t score = 0;
    for (int item = k; item <= QuestionCount; item += CategoryCount)
        score += std::int64_t{itemSign(item)} * answers[item];
    return static_cast<std::int32_t>(score);
}
