/*
 * Feeds whole command lines to the manager's parser and compares the run options that come out.
 * Each result is turned into one line of text, so a wrong, missing or extra option shows up in a
 * single comparison. One test starts from fresh options, the other from options already filled in,
 * because the parser resets some fields and leaves others as they were.
 */
#include "engine/BackupManger.h"

#include "foundation/AppCommandLine.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The options as one text, so that a table row reads at a glance: the flags that are set, in the
// order e s sc quick exit report validate disc, then the job name.
std::string Describe(const RunOptions& o)
{
    // The job name comes last and its label is always written, so an empty name shows as "job="
    // and cannot be mistaken for a missing one.
    std::string text;
    const struct
    {
        BOOL value;
        const char* name;
    } flags[] = {{o.bUnattended, "e"},  {o.bS, "s"},           {o.bSC, "sc"},          {o.bQuick, "quick"},
                 {o.bExitAfterJob, "exit"}, {o.bShowReport, "report"}, {o.bValidate, "validate"},
                 {o.bDiscPrompts, "disc"}};
    for (const auto& flag : flags) {
        if (flag.value)
            text += std::string(flag.name) + " ";
    }
    return text + "job=" + std::string(o.strJobName);
}

TEST(BackupMangerCommandLineTest, SwitchesSetTheRunOptions)
{
    // With no switches, exit, validate and disc are on; -noexit, -novalidate and -nocd turn them
    // off. Switches match in either case, after a dash or a slash. A switch after -job is not
    // taken as the name, the last of two names wins, and unknown switches or stray words change
    // nothing.
    const struct
    {
        const char* commandLine;
        const char* options;
    } cases[] = {
        {"Vaultra.exe", "exit validate disc job="},
        {"Vaultra.exe -e -job \"Nightly\"", "e exit validate disc job=Nightly"},
        {"Vaultra.exe /E /JOB \"My Documents\"", "e exit validate disc job=My Documents"},
        {"\"C:\\Program Files\\Zelvo\\Vaultra.exe\" -e -job \"Weekly full\" -showlogfile -novalidate -noexit",
         "e report disc job=Weekly full"},
        {"Vaultra.exe -e -job Nightly -quick -noexit -novalidate", "e quick disc job=Nightly"},
        {"Vaultra.exe -s -sc -nocd", "s sc exit validate job="},
        {"Vaultra.exe -S -SC /NoCd /QUICK", "s sc quick exit validate job="},
        {"Vaultra.exe -job", "exit validate disc job="},
        {"Vaultra.exe -job -e", "e exit validate disc job="},
        {"Vaultra.exe -job First -job Second", "exit validate disc job=Second"},
        {"Vaultra.exe -unknown value -ee -e", "e exit validate disc job="},
        {"Vaultra.exe stray words -quick", "quick exit validate disc job="},
        // A scheduled job: the Task Scheduler passes the arguments without the program.
        {"-e -job \"Nightly\" -showlogfile ", "e exit report validate disc job=Nightly"},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, since a job name or an unattended flag from the row before
        // would otherwise stay.
        RunOptions options;
        CAppCommandLine commandLine(c.commandLine);
        EXPECT_EQ(1, GetBackupManager().ParseCommandLine(commandLine, options)) << c.commandLine;
        EXPECT_EQ(c.options, Describe(options)) << c.commandLine;
    }
}

TEST(BackupMangerCommandLineTest, UnattendedSAndTheJobNameAreOnlyEverSet)
{
    RunOptions options;
    options.bUnattended = TRUE;
    options.bS = TRUE;
    options.strJobName = "Kept";
    options.bQuick = TRUE;
    options.bShowReport = TRUE;
    options.bSC = TRUE;
    // No switch here names the preset values. Quick, report and sc are cleared, e, s and the name
    // stay, and exit and validate come on, so a caller that reuses options carries the last job's
    // name along.
    CAppCommandLine commandLine("Vaultra.exe -nocd");
    GetBackupManager().ParseCommandLine(commandLine, options);
    EXPECT_EQ("e s exit validate job=Kept", Describe(options));
}

}  // namespace
