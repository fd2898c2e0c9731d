#!/bin/sh
# Stand-in for the self-extracting installer of @CODE@ @VERSION@. Started in the installer store,
# it unpacks into the folder @CODE@ there: the program folder !@STEM@!, whose Helpy/z.z is written
# last to say that unpacking is complete, and the batch file @STEM@.bat.
set -e
program='@CODE@/!@STEM@!'
mkdir -p "$program/Helpy"
printf '%s\r\n' '@CODE@ @VERSION@' >"$program/wersja.txt"
printf '%s\r\n' 'pomoc programu @CODE@' >"$program/Helpy/pomoc.txt"
printf '@echo off\r\ncd !@STEM@!\r\n' >'@CODE@/@STEM@.bat'
: >"$program/Helpy/z.z"
