	class Params:
		this = Threadle.Node("Number", "Number", "A number set in the node's controls.", linksObjects=False)
		number = Threadle.OIPReal("Number", 40.0)
		value = Threadle.OutPort("Value")
	def RunNode(self):
		self.Params.value.value = self.Params.number.value
