RunLayoutDialog(dialog, "Settings");
RunDialog(Make("A"), 'B')
AddWhatIsThisWnd(w, "x"
