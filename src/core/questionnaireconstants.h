#pragma once

// Sizes of the questionnaire's tables. The answer and question tables have
// TableSize slots: slot 0 belongs to the instructions screen, slots 1..100
// to the items, and two spare slots at the end keep every index in range.
inline constexpr int QuestionCount = 100;
inline constexpr int CategoryCount = 20;
inline constexpr int TableSize = 103;
inline constexpr int FinishStep = QuestionCount + 1;
