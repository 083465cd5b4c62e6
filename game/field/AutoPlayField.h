#pragma once
// Field rules: the automatic player, a field of its own that the test runs and levelsim play.

#include <array>

#include "game/field/Field.h"

// A field that plays its own moves for the automatic test runs: the current hint is its chain,
// released after a short wait, and it keeps the chain lengths that were open at each move.
class AutoPlayField : public Field {
public:
    ~AutoPlayField() override;
    void Update(float dt) override;
    void GetChainHistograms(std::array<int, 9>& unique, std::array<int, 9>& total) override;
    void OnEnterState() override;

    void PlayMove();
    // Test runs play without tutorials; a field already waiting in a tutorial step goes to Play.
    void SwitchOffTutorials();

    // Time left before the next automatic move, in ms.
    float MoveTimer = 0.0f;
    // Index = chain length, 8 for 8 or more; only 3..8 are counted.
    std::array<int, 9> UniqueHistogram = {};
    std::array<int, 9> TotalHistogram = {};

private:
    void CountChainLengths();
};
