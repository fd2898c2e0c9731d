/*
 * A table of the names each of the ten catalogue items derives, kept in catalogue order so a test
 * can look up the row at the index that ChooseProgram(int) clicks. Two rows, VGi and VQi, have a
 * mainCode that differs from their code.
 */
#pragma once
// The names every catalogue item derives: index i is catalogue item i.

namespace seltest {

struct ProgramNames {
  const char* code;
  const char* mainCode;
  const char* exeName;
  const char* stem;
  const char* marker;
  const char* dataMask;
};

inline constexpr ProgramNames kProgramNames[10] = {
    {"VNP", "VNP", "VNn.exe", "NP", "!NP!", "*.?NP"}, {"VGL", "VGL", "VGe.exe", "GL", "!GL!", "*.?GL"},
    {"VGQ", "VGQ", "VGi.exe", "GQ", "!GQ!", "*.?GQ"}, {"VGi", "VGQ", "VGi.exe", "GQ", "!GQ!", "*.?GQ"},
    {"VJC", "VJC", "VJa.exe", "JC", "!JC!", "*.?JC"}, {"VDY", "VDY", "VDa.exe", "DY", "!DY!", "*.?DY"},
    {"VDU", "VDU", "VDs.exe", "DU", "!DU!", "*.?DU"}, {"VLM", "VLM", "VLe.exe", "LM", "!LM!", "*.?LM"},
    {"VBN", "VBN", "VBr.exe", "BN", "!BN!", "*.?BN"}, {"VQi", "VQE", "VQi.exe", "QE", "!QE!", "*.?QE"},
};

}  // namespace seltest
