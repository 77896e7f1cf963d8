/*
 * Prepares what a maintenance routine asks and reads: queued platform answers, Matches rows, and
 * the link from a profile to its relative. The answers must be queued before the routine runs, in
 * the order of its questions.
 */
#pragma once

#include "records/WriterFixture.h"

// A database with relatives for the routines that act on every relative:
// scripted answers and segments of a few fields.
class RoutineFixture : public WriterFixture {
  protected:
    void AnswerYes(int times = 1) {
        for (int i = 0; i < times; ++i) platform.answers.push_back(Platform::Answer::Action);
    }
    void AnswerNo() { platform.answers.push_back(Platform::Answer::Alternate); }

    // The defaults make a complete segment, 10 to 20 on chromosome 7, so a test sets just the
    // fields it is about.
    struct Segment {
        qint64 relativeId = 5;
        qint64 profileId = 1;
        qint64 chr = 7;
        double start = 10.0;
        double end = 20.0;
        double cms = 8.0;
        qint64 snps = 900;
        bool hidden = false;
    };
    // Names are built from the ids, so relative 5 of profile 1 is stored as "R5" and "P1".
    static qint64 AddSegment(const Segment& segment) {
        return Add("Matches", {{"ProfileId", segment.profileId},
                               {"Profile_Name", QString("P%1").arg(segment.profileId)},
                               {"RelativeId", segment.relativeId},
                               {"Relative_Name", QString("R%1").arg(segment.relativeId)},
                               {"Match_Source", 1},
                               {"Chr", segment.chr},
                               {"Start_Point", segment.start},
                               {"End_Point", segment.end},
                               {"cMs", segment.cms},
                               {"SNPs", segment.snps},
                               {"isHidden", segment.hidden}});
    }
    // An UPDATE that matches no row is not an error in SQL, so the profile must already exist. The
    // values follow the order of the placeholders, relative first.
    static void MakeProfilePerson(qint64 profileId, qint64 relativeId) {
        App::db->Execute("UPDATE Profiles SET RelativeId = ? WHERE Id = ?", {relativeId, profileId});
    }
};
