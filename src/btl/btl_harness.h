#pragma once
// The battle's test-harness commands. Each returns 1 when done, 0 when its
// condition fails (no battle, no player body) or its argument is refused.
int BtlHarnessHudHp(int arg);
int BtlHarnessExpText(const char* name, int arg);  // "textdigits", "textlevel"
int BtlHarnessEnd(int levelUp);                    // "levelup" (1), "battleend" (0)
