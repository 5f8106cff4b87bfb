#pragma once

// The dialogue's fixed texts, as dots writes them: its works write them, and dots-check's models
// of a program's mistakes write the same.
namespace texts {

constexpr char ask_work[] = "Enter number of required work (1 or 2):";
constexpr char wrong_number[] = "Wrong number!";
constexpr char first_ready[] = "Object is ready to solving of first lab.";
constexpr char first_destroyed[] = "Object of solving first lab is destroyed.";
constexpr char second_ready[] = "Object is ready to solving of second lab.";
constexpr char second_destroyed[] = "Object of solving second lab is destroyed.";
constexpr char ask_count[] = "Enter number of dots:";
// "X[i]:" and "Y[i]:", around each dot's index.
constexpr char ask_x[] = "X[";
constexpr char ask_y[] = "Y[";
constexpr char ask_end[] = "]:";
constexpr char count_wrong[] = "Number is wrong!";
constexpr char none_found[] = "Dots not found.";
constexpr char found[] = " dot(s) found.";
constexpr char no_pair[] = "Pair not found.";
constexpr char pair_before[] = "The pair is ";
constexpr char pair_between[] = " and ";
constexpr char pair_after[] = " points.";

// Every one of them, as dots-check tells a program that writes one otherwise.
constexpr const char* all[] = {
    ask_work,  wrong_number, first_ready, first_destroyed, second_ready, second_destroyed,
    ask_count, ask_x,        ask_y,       ask_end,         count_wrong,  none_found,
    found,     no_pair,      pair_before, pair_between,    pair_after};

} // namespace texts
