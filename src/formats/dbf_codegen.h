// Texts that describe a loaded DBF table for developers, from the browser's structure list:
// a SELECT that reads every column, the record declaration that binds the table to a queue
// (the names carry the writer's "/F=" option), and the loop that reads a SQL result into it.
#pragma once

#include "formats/dbf_structure.h"

#include <string>
#include <string_view>

namespace tq {

// The files the browser's structure menu writes.
inline constexpr const char* kDbfGenSqlFile = "c:\\zn_DBF2SQL.txt";
inline constexpr const char* kDbfGenRecordFile = "c:\\zn_DBF2CLW.txt";
inline constexpr const char* kDbfGenBindFile = "c:\\zn_DBF2BIND.txt";

std::string dbfGenSql(const Queue<tqDBFStruct>& st, std::string_view tableFile);
std::string dbfGenRecord(const Queue<tqDBFStruct>& st);
std::string dbfGenBind(const Queue<tqDBFStruct>& st);

// Writes a generated text and tells the operator where it went ("Saved to "), or that it
// could not be written. 0, or -1 when the write failed.
int dbfSaveGenerated(std::string_view file, const std::string& text);

} // namespace tq
