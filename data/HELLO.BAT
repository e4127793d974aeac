#!/bin/sh
# A harmless demonstration started from a link in the Talemo guide.
echo
echo "  Hello from HELLO.BAT!"
echo
echo "  This little batch file was started by a link in the Talemo guide."
echo "  Any batch file named in a link is run the same way."
echo
printf "  Press Enter to return to the guide... "
read answer
