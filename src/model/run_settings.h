// The run settings: fixed at start-up by the main routine, except the pause time
// (batch mode), the last report path and the number picked by the name search.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

/// The product's web page address, shown in the menu banner and the report header.
inline constexpr const char* kWebPageAddress = "http://orvella.example/tools/";

struct RunSettings {
  std::string mVer;
  std::string mDATE;
  std::string mMODE;     // empty in batch mode, "コンソールモード" in the menu
  std::string mOUTFILE;  // last report written from the menu
  int mPLATFORM = 0;     // 0 Windows command set, 1 Linux command set
  std::string mDIR;      // output directory, with its trailing '/'
  double mWAIT = 0.0;    // seconds a refusal stays on screen
  std::string mNKF;      // encoding converter command
  std::string mEDIT;     // editor command; empty until the menu picks one
  std::int32_t mFNO = 0; // number last picked in the name search
};

}  // namespace orv
